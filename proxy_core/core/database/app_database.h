#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "proxy_core/core/database/sql/database.h"
#include "proxy_core/core/database/tables/profile_entries_companion.h"
#include "proxy_core/core/database/tables/profile_entry.h"
#include "proxy_core/core/logger/logger.h"

namespace proxy_core {

// Which single "profile_entries" row a query looks for.
struct ProfileEntryFilter {
  enum class Kind { nameEquals, urlLike, active };
  Kind kind;
  QString value;  // the name, or the LIKE pattern (escape character "\")

  static ProfileEntryFilter nameEquals(QString name) { return {Kind::nameEquals, std::move(name)}; }
  static ProfileEntryFilter urlLike(QString pattern) { return {Kind::urlLike, std::move(pattern)}; }
  static ProfileEntryFilter activeRow() { return {Kind::active, {}}; }
};

// The proxy core's database, "db.sqlite", at schema version 3: the tables
// "profile_entries" and "geo_asset_entries". The file is opened, created or
// migrated on the first statement, not on construction.
class AppDatabase : public Database {
 public:
  static constexpr int schemaVersion = 3;
  static inline const QString profileEntries = QStringLiteral("profile_entries");
  static inline const QString geoAssetEntries = QStringLiteral("geo_asset_entries");

  // `resolvePath` gives the file's path when the first statement needs it.
  explicit AppDatabase(std::function<QString()> resolvePath);

  void insertProfileEntry(const ProfileEntriesCompanion& values);
  // Updates every row (no id) or the row with `id`; returns the changed rows.
  int updateProfileEntries(const ProfileEntriesCompanion& patch, const std::optional<QString>& id = std::nullopt);
  int deleteProfileEntry(const QString& id);
  std::optional<ProfileEntry> selectProfileEntry(const ProfileEntryFilter& filter);
  rt::ValueStream<std::optional<ProfileEntry>> watchProfileEntry(const ProfileEntryFilter& filter);

 protected:
  void onOpen(SqlConnection& connection) override;

 private:
  Logger logger_{QStringLiteral("AppDatabase")};
};

}  // namespace proxy_core
