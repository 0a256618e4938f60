#pragma once

#include <memory>
#include <vector>

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/preferences/migration/preferences_migration_step.h"
#include "proxy_core/core/preferences/shared_preferences.h"

namespace proxy_core {

// Brings the store from its stored layout version ("preferences_version",
// absent: 0) to the current one, step by step. The version is stored after
// each step, so an interrupted migration resumes at the unfinished step.
// Must run before any option provider is first read.
class PreferencesMigration {
 public:
  static inline const QString versionKey = QStringLiteral("preferences_version");

  explicit PreferencesMigration(const std::shared_ptr<SharedPreferences>& store);
  // Step i goes from version i to i + 1; the current version is their count.
  PreferencesMigration(std::shared_ptr<SharedPreferences> store,
                       std::vector<std::shared_ptr<PreferencesMigrationStep>> steps);

  qint64 currentVersion() const { return static_cast<qint64>(steps_.size()); }
  rt::Task<void> migrate();

 private:
  qint64 storedVersion() const;

  std::shared_ptr<SharedPreferences> store_;
  std::vector<std::shared_ptr<PreferencesMigrationStep>> steps_;
  Logger log_{QStringLiteral("PreferencesMigration")};
};

}  // namespace proxy_core
