#pragma once

#include "proxy_core/core/database/sql/sql_connection.h"

namespace proxy_core {

class Logger;

// Brings an opened file to the current schema. Each step and the write of
// the version it reaches run in one transaction, so an interrupted step
// leaves the file at the version before it. A newer file is left alone.
class AppDatabaseMigrations {
 public:
  static void run(SqlConnection& connection, const Logger& logger);

  // The single steps (exposed for tests of a step on its own).
  static void createAll(SqlConnection& connection, const Logger& logger);
  static void from1To2(SqlConnection& connection);
  static void from2To3(SqlConnection& connection, const Logger& logger);

 private:
  static void populateGeoAssets(SqlConnection& connection, const Logger& logger);
};

}  // namespace proxy_core
