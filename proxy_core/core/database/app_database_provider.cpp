#include "proxy_core/core/database/app_database_provider.h"

#include <QDir>

#include "proxy_core/core/directories/app_directories.h"

namespace proxy_core {

std::shared_ptr<AppDatabase> makeAppDatabase(rt::Ref&) {
  // The directory is looked up only when the first statement opens the file.
  return std::make_shared<AppDatabase>(
      [] { return QDir(AppDirectories::getDatabaseDirectory()).filePath(QStringLiteral("db.sqlite")); });
}

}  // namespace proxy_core
