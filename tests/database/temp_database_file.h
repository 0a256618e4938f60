#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "proxy_core/core/database/sql/sql_connection.h"

namespace testing_support {

// A scratch folder with a path for "db.sqlite" in it.
struct TempDatabaseFile {
  QTemporaryDir dir;
  QString path() const { return QDir(dir.path()).filePath(QStringLiteral("db.sqlite")); }
  bool exists() const { return QFile::exists(path()); }
};

inline std::int64_t scalar(proxy_core::SqlConnection& c, const QString& sql) {
  const auto rows = c.select(sql);
  return std::get<std::int64_t>(rows.at(0).at(0));
}

}  // namespace testing_support
