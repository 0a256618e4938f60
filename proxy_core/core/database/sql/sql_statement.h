#pragma once

#include <QString>
#include <vector>

#include "proxy_core/core/database/sql/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace proxy_core {

// A prepared statement. Values only ever enter through bind(); the SQL text
// itself is always a constant of the caller.
class SqlStatement {
 public:
  SqlStatement(sqlite3* db, const QString& sql);
  ~SqlStatement();
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  // Binds parameters ?1, ?2, ... in order.
  void bindAll(const std::vector<SqlValue>& params);
  // Advances to the next row; false when done.
  bool step();
  int columnCount() const;
  QString columnName(int i) const;
  SqlValue column(int i) const;
  std::vector<SqlValue> row() const;

 private:
  void check(int rc) const;
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace proxy_core
