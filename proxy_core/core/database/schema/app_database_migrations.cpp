/*
 * Moves a database file from its stored user version to the current one. A file at version 0 gets
 * the current tables at once, while an older one climbs one version per transaction. The version
 * is written before the commit, so tables and number change together. The single steps open no
 * transaction themselves and rely on run() for it.
 */
#include "proxy_core/core/database/schema/app_database_migrations.h"

#include <stdexcept>

#include "proxy_core/core/database/codecs/column_codecs.h"
#include "proxy_core/core/database/schema/schema_snapshots.h"
#include "proxy_core/core/database/sql/sql_transaction.h"
#include "proxy_core/core/logger/logger.h"

namespace proxy_core {

namespace snap = schema_snapshots;

namespace {
const QString kProfileTable = QStringLiteral("profile_entries");
const QString kRebuildTable = QStringLiteral("profile_entries_rebuild");
}  // namespace

void AppDatabaseMigrations::run(SqlConnection& c, const Logger& logger) {
  const int version = c.userVersion();
  // A newer file also returns here, with its version number untouched.
  if (version == snap::currentVersion || version > snap::currentVersion) return;
  // SQLite reports 0 for a file whose version was never set, which is how a new file is
  // recognised.
  if (version == 0) {
    SqlTransaction tx(c);
    createAll(c, logger);
    c.setUserVersion(snap::currentVersion);
    tx.commit();
    return;
  }
  // A file at version 1 runs both steps; if the second fails, it stays at 2 and the next opening
  // resumes there. A negative version ends in the default case and throws.
  for (int from = version; from < snap::currentVersion; ++from) {
    SqlTransaction tx(c);
    switch (from) {
      case 1:
        from1To2(c);
        break;
      case 2:
        from2To3(c, logger);
        break;
      default:
        throw std::invalid_argument(QStringLiteral("Unknown migration from %1").arg(from).toStdString());
    }
    c.setUserVersion(from + 1);
    tx.commit();
  }
}

void AppDatabaseMigrations::createAll(SqlConnection& c, const Logger& logger) {
  // The version 2 form is also the current one, since version 3 left this table unchanged.
  c.execute(snap::profileEntriesV2.arg(kProfileTable));
  c.execute(snap::geoAssetEntriesV3);
  populateGeoAssets(c, logger);
}

// SQLite cannot add a NOT NULL column without a default, so the table is rebuilt with "type" and
// every old row becomes 'remote'.
void AppDatabaseMigrations::from1To2(SqlConnection& c) {
  // Indexes and triggers go with the old table; keep their SQL to recreate them.
  const auto dependents = c.select(
      QStringLiteral("SELECT \"sql\" FROM sqlite_master WHERE \"tbl_name\" = ?1 AND \"type\" IN ('index', 'trigger') "
                     "AND \"sql\" IS NOT NULL;"),
      {kProfileTable});
  // A leftover table would survive CREATE TABLE IF NOT EXISTS, and its rows could clash with the
  // copied ids.
  c.execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\";").arg(kRebuildTable));
  c.execute(snap::profileEntriesV2.arg(kRebuildTable));
  c.execute(QStringLiteral("INSERT INTO \"%1\" (\"id\", \"type\", \"active\", \"name\", \"url\", \"last_update\", "
                           "\"update_interval\", \"upload\", \"download\", \"total\", \"expire\", \"web_page_url\", "
                           "\"support_url\") SELECT \"id\", 'remote', \"active\", \"name\", \"url\", \"last_update\", "
                           "\"update_interval\", \"upload\", \"download\", \"total\", \"expire\", \"web_page_url\", "
                           "\"support_url\" FROM \"%2\";")
                .arg(kRebuildTable, kProfileTable));
  // The old table must go first to free its name for the rename.
  c.execute(QStringLiteral("DROP TABLE \"%1\";").arg(kProfileTable));
  c.execute(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\";").arg(kRebuildTable, kProfileTable));
  // Runs after the rename because the saved SQL refers to the table by its final name.
  for (const auto& row : dependents) c.execute(column_codecs::requireText(row.at(0)));
}

void AppDatabaseMigrations::from2To3(SqlConnection& c, const Logger& logger) {
  c.execute(snap::geoAssetEntriesV3);
  populateGeoAssets(c, logger);
}

// Called for new and upgraded files alike, so both get the same default rows.
void AppDatabaseMigrations::populateGeoAssets(SqlConnection& c, const Logger& logger) {
  logger.debug(QStringLiteral("populating default geo assets"));
  // No default assets are shipped; the step stays so later versions can add some.
  (void)c;
}

}  // namespace proxy_core
