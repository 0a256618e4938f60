#pragma once

#include <QDir>
#include <QString>

#include "proxy_core/core/directories/app_directories.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// Where profile files live: "configs" under the working directory.
class ProfilePathResolver {
 public:
  explicit ProfilePathResolver(QString workingDir) : workingDir_(std::move(workingDir)) {}

  QString directory() const { return QDir(workingDir_).filePath(QStringLiteral("configs")); }
  // The profile's configuration, "<id>.json".
  QString file(const QString& id) const { return QDir(directory()).filePath(id + QStringLiteral(".json")); }
  // What is downloaded or pasted before the engine checks it, "<id>.tmp.json".
  QString tempFile(const QString& id) const { return QDir(directory()).filePath(id + QStringLiteral(".tmp.json")); }
  // Where the engine writes a checked configuration until the profile's row
  // is stored too, "<id>.staged.json"; then it replaces file(id).
  QString stagedFile(const QString& id) const {
    return QDir(directory()).filePath(id + QStringLiteral(".staged.json"));
  }

 private:
  QString workingDir_;
};

inline const rt::Provider<ProfilePathResolver> profilePathResolverProvider(
    "profilePathResolverProvider",
    [](rt::Ref& ref) { return ProfilePathResolver(ref.read(appDirectoriesProvider).workingDir); });

}  // namespace proxy_core
