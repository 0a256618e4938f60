#pragma once

#include "proxy_core/core/database/sql/sql_connection.h"

namespace proxy_core {

// A transaction on a connection that rolls back unless committed, so a
// throw anywhere inside leaves the file as it was.
class SqlTransaction {
 public:
  explicit SqlTransaction(SqlConnection& connection);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;

  void commit();

 private:
  SqlConnection& connection_;
  bool done_ = false;
};

}  // namespace proxy_core
