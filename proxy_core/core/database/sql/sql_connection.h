#pragma once

#include <QString>
#include <vector>

#include "proxy_core/core/database/sql/sql_value.h"

struct sqlite3;

namespace proxy_core {

using SqlRow = std::vector<SqlValue>;

// One open SQLite file. Belongs to the thread that opened it.
class SqlConnection {
 public:
  // Opens (creating when missing) the file at `path`; throws SqlError.
  explicit SqlConnection(const QString& path);
  ~SqlConnection();
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  // Runs one statement with bound parameters; returns the number of changed rows.
  int execute(const QString& sql, const std::vector<SqlValue>& params = {});
  std::vector<SqlRow> select(const QString& sql, const std::vector<SqlValue>& params = {});

  int userVersion();
  void setUserVersion(int version);

  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace proxy_core
