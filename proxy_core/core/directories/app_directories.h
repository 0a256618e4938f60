#pragma once

#include <QString>

#include "proxy_core/core/directories/directories.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// The proxy core's directories, computed once per container; building them
// creates the base and working directory (owner-only) when missing.
class AppDirectories : public rt::Notifier<Directories> {
 public:
  Directories build() override;

  // Where the local database lives: the user's Library folder on macOS; on
  // other systems, which have none, the application-support directory.
  static QString getDatabaseDirectory();
};

inline const rt::NotifierProvider<AppDirectories> appDirectoriesProvider("appDirectoriesProvider");

}  // namespace proxy_core
