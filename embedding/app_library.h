#pragma once

#include <QLibrary>
#include <QString>
#include <expected>

#include "embedding/app_entry_point.h"

namespace embedding {

// The App shared library, opened by absolute path and never closed: the app
// code lives as long as the process.
class AppLibrary {
 public:
  // "<the application's folder>/libApp.so" (".dylib" on macOS).
  static QString defaultPath();

  std::expected<KrAppEntryPoint, QString> open(const QString& path);

 private:
  QLibrary library_;
};

}  // namespace embedding
