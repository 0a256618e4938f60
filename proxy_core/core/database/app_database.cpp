/*
 * Runs the statements on "profile_entries" and hooks the schema migration into the opening of the
 * file. Writes take a companion, validate it, and build their SQL from the columns it reports as
 * set, with values passed as numbered parameters and never put into the text. Reads turn a filter
 * into one WHERE condition and return at most one row, and watching reuses that same read.
 */
#include "proxy_core/core/database/app_database.h"

#include <QStringList>

#include "proxy_core/core/database/schema/app_database_migrations.h"

namespace proxy_core {

AppDatabase::AppDatabase(std::function<QString()> resolvePath) : Database(std::move(resolvePath)) {}

void AppDatabase::onOpen(SqlConnection& connection) { AppDatabaseMigrations::run(connection, logger_); }

void AppDatabase::insertProfileEntry(const ProfileEntriesCompanion& values) {
  values.validate(true);
  QStringList columns, placeholders;
  std::vector<SqlValue> params;
  for (auto& [column, value] : values.setColumns()) {
    columns << column;
    params.push_back(value);
    // The value is already in params, so its size is the 1-based number of this placeholder.
    placeholders << QStringLiteral("?%1").arg(params.size());
  }
  execute(profileEntries,
          QStringLiteral("INSERT INTO \"profile_entries\" (%1) VALUES (%2);")
              .arg(columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
          params);
}

int AppDatabase::updateProfileEntries(const ProfileEntriesCompanion& patch, const std::optional<QString>& id) {
  patch.validate(false);
  QStringList assignments;
  std::vector<SqlValue> params;
  for (auto& [column, value] : patch.setColumns()) {
    params.push_back(value);
    assignments << QStringLiteral("%1 = ?%2").arg(column).arg(params.size());
  }
  // With nothing to set, the SQL would be malformed; no statement runs and no row counts as
  // changed.
  if (assignments.isEmpty()) return 0;
  QString sql = QStringLiteral("UPDATE \"profile_entries\" SET %1").arg(assignments.join(QStringLiteral(", ")));
  if (id) {
    // The id takes the number after the assignments: with two columns set it is ?3.
    params.push_back(*id);
    sql += QStringLiteral(" WHERE \"id\" = ?%1").arg(params.size());
  }
  return execute(profileEntries, sql + QLatin1Char(';'), params);
}

int AppDatabase::deleteProfileEntry(const QString& id) {
  return execute(profileEntries, QStringLiteral("DELETE FROM \"profile_entries\" WHERE \"id\" = ?1;"), {id});
}

std::optional<ProfileEntry> AppDatabase::selectProfileEntry(const ProfileEntryFilter& filter) {
  QString where;
  std::vector<SqlValue> params;
  switch (filter.kind) {
    case ProfileEntryFilter::Kind::nameEquals:
      where = QStringLiteral("\"name\" = ?1");
      params.push_back(filter.value);
      break;
    case ProfileEntryFilter::Kind::urlLike:
      where = QStringLiteral("\"url\" LIKE ?1 ESCAPE '\\'");
      params.push_back(filter.value);
      break;
    case ProfileEntryFilter::Kind::active:
      where = QStringLiteral("\"active\" = 1");
      // This condition has no placeholder, so params stays empty.
      break;
  }
  const auto rows = select(
      QStringLiteral("SELECT %1 FROM \"profile_entries\" WHERE %2 LIMIT 1;").arg(ProfileEntry::selectColumns(), where),
      params);
  if (rows.empty()) return std::nullopt;
  return ProfileEntry::fromRow(rows.front());
}

rt::ValueStream<std::optional<ProfileEntry>> AppDatabase::watchProfileEntry(const ProfileEntryFilter& filter) {
  // The filter is captured by value because the query can run after this call returns; it also
  // uses this, so the database must still be alive then.
  return watch<std::optional<ProfileEntry>>(profileEntries, [this, filter] { return selectProfileEntry(filter); });
}

}  // namespace proxy_core
