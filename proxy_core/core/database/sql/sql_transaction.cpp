#include "proxy_core/core/database/sql/sql_transaction.h"

namespace proxy_core {

SqlTransaction::SqlTransaction(SqlConnection& connection) : connection_(connection) {
  connection_.execute(QStringLiteral("BEGIN IMMEDIATE;"));
}

SqlTransaction::~SqlTransaction() {
  if (done_) return;
  try {
    connection_.execute(QStringLiteral("ROLLBACK;"));
  } catch (...) {
    // SQLite may already have rolled back on its own (e.g. after SQLITE_FULL).
  }
}

void SqlTransaction::commit() {
  connection_.execute(QStringLiteral("COMMIT;"));
  done_ = true;
}

}  // namespace proxy_core
