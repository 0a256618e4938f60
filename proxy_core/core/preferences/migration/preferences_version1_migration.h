#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/preferences/migration/preferences_migration_step.h"
#include "proxy_core/core/preferences/shared_preferences.h"

namespace proxy_core {

// Version 0 to 1: engine options under their current keys and value texts.
class PreferencesVersion1Migration final : public PreferencesMigrationStep {
 public:
  explicit PreferencesVersion1Migration(std::shared_ptr<SharedPreferences> store) : store_(std::move(store)) {}

  rt::Task<void> migrate() override;

  static QString serviceMode(const QString& stored);
  static QString ipv6Mode(const QString& stored);
  static QString domainStrategy(const QString& stored);

 private:
  // The text or integer under `key`; a value of another kind is dropped
  // (warning, key removed) so the option falls back to its default.
  std::optional<QString> text(const QString& key);
  std::optional<qint64> integer(const QString& key);
  void dropUnexpected(const QString& key, const QVariant& value);

  void putText(const QString& key, const QString& value);
  void putInt(const QString& key, qint64 value);
  void remove(const QString& key);
  void renameDomainStrategy(const QString& from, const QString& to);

  std::shared_ptr<SharedPreferences> store_;
  Logger log_{QStringLiteral("PreferencesVersion1Migration")};
};

}  // namespace proxy_core
