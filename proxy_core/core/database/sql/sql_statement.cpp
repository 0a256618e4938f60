/*
 * Wraps the life of one prepared statement: compile, bind, step, read columns, finalize. Result
 * codes from preparing, binding and stepping go through check(), which turns failures into
 * SqlError. Column reads refer to the current row, so they belong after a step() that returned
 * true and before the next one.
 */
#include "proxy_core/core/database/sql/sql_statement.h"

#include <sqlite3.h>

#include "proxy_core/core/database/sql/sql_error.h"

namespace proxy_core {

SqlStatement::SqlStatement(sqlite3* db, const QString& sql) : db_(db) {
  const QByteArray text = sql.toUtf8();
  // When preparation fails, SQLite leaves stmt_ null, so the throw from here leaks nothing
  // although the destructor is skipped.
  check(sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr));
}

SqlStatement::~SqlStatement() { sqlite3_finalize(stmt_); }

void SqlStatement::check(int rc) const {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  // The message belongs to the connection's latest call, so it must be read before another call on
  // it replaces it.
  throw SqlError(rc, QString::fromUtf8(sqlite3_errmsg(db_)));
}

void SqlStatement::bindAll(const std::vector<SqlValue>& params) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    // SQLite counts parameters from 1, so params[0] goes to ?1. A value beyond the last parameter
    // is refused with SQLITE_RANGE and throws.
    const int index = static_cast<int>(i) + 1;
    const auto& p = params[i];
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(p)) {
      rc = sqlite3_bind_null(stmt_, index);
    } else if (auto* n = std::get_if<std::int64_t>(&p)) {
      rc = sqlite3_bind_int64(stmt_, index, *n);
    } else if (auto* d = std::get_if<double>(&p)) {
      rc = sqlite3_bind_double(stmt_, index, *d);
    } else {
      const QByteArray text = std::get<QString>(p).toUtf8();
      // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the UTF-8 buffer
      // dies at the end of this block, before step() runs.
      rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    check(rc);
  }
}

bool SqlStatement::step() {
  const int rc = sqlite3_step(stmt_);
  check(rc);
  return rc == SQLITE_ROW;
}

int SqlStatement::columnCount() const { return sqlite3_column_count(stmt_); }

QString SqlStatement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

SqlValue SqlStatement::column(int i) const {
  switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL:
      return std::monostate{};
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, i));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt_, i);
    default: {
      // Text and blobs both arrive here and are read as UTF-8. The text is fetched before its
      // length, since the fetch may convert the value and change the byte count.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
      return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i));
    }
  }
}

std::vector<SqlValue> SqlStatement::row() const {
  std::vector<SqlValue> out;
  const int n = columnCount();
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back(column(i));
  return out;
}

}  // namespace proxy_core
