/*
 * Owns a SQLite handle and runs one statement at a time on it. Each call prepares its own
 * statement, binds the values, steps it to the end and finalizes it on return, also when an error
 * is thrown.
 */
#include "proxy_core/core/database/sql/sql_connection.h"

#include <sqlite3.h>

#include "proxy_core/core/database/sql/sql_error.h"
#include "proxy_core/core/database/sql/sql_statement.h"

namespace proxy_core {

SqlConnection::SqlConnection(const QString& path) {
  const QByteArray file = path.toUtf8();
  const int rc = sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message has to be copied
    // before that handle is closed, and the close must happen here, because the destructor does
    // not run for a constructor that throws.
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqlError(rc, message);
  }
  sqlite3_extended_result_codes(db_, 1);
}

SqlConnection::~SqlConnection() { sqlite3_close(db_); }

int SqlConnection::execute(const QString& sql, const std::vector<SqlValue>& params) {
  SqlStatement st(db_, sql);
  st.bindAll(params);
  // Rows are discarded, but the statement must still be stepped until it is done to take full
  // effect.
  while (st.step()) {
  }
  return sqlite3_changes(db_);
}

std::vector<SqlRow> SqlConnection::select(const QString& sql, const std::vector<SqlValue>& params) {
  SqlStatement st(db_, sql);
  st.bindAll(params);
  std::vector<SqlRow> rows;
  while (st.step()) rows.push_back(st.row());
  return rows;
}

int SqlConnection::userVersion() {
  const auto rows = select(QStringLiteral("PRAGMA user_version;"));
  if (rows.empty() || rows[0].empty()) return 0;
  if (auto* n = std::get_if<std::int64_t>(&rows[0][0])) return static_cast<int>(*n);
  return 0;
}

void SqlConnection::setUserVersion(int version) {
  // PRAGMA takes no bound parameters; the value is our own integer.
  execute(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

}  // namespace proxy_core
