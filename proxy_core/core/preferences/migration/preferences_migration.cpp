/*
 * Runs the migration steps the store has not been through yet, in order. storedVersion() gives the
 * index of the first step to run, and the number of steps is the target version, so appending a
 * step raises the version by one. By default the runner and its single step share one store.
 */
#include "proxy_core/core/preferences/migration/preferences_migration.h"

#include <QElapsedTimer>

#include "proxy_core/core/preferences/migration/preferences_version1_migration.h"
#include "runtime/error_text.h"

namespace proxy_core {

PreferencesMigration::PreferencesMigration(const std::shared_ptr<SharedPreferences>& store)
    : PreferencesMigration(store, {std::make_shared<PreferencesVersion1Migration>(store)}) {}

PreferencesMigration::PreferencesMigration(std::shared_ptr<SharedPreferences> store,
                                           std::vector<std::shared_ptr<PreferencesMigrationStep>> steps)
    : store_(std::move(store)), steps_(std::move(steps)) {}

qint64 PreferencesMigration::storedVersion() const {
  const QVariant stored = store_->get(versionKey);
  if (!stored.isValid()) return 0;
  if (stored.typeId() == QMetaType::LongLong) return stored.toLongLong();
  // Not ours: start over from the first step (each step maps current values
  // to themselves), rather than refusing to start.
  log_.warning(QStringLiteral("unexpected %1 under [%2], migrating from v0")
                   .arg(QString::fromUtf8(stored.typeName()), versionKey));
  return 0;
}

rt::Task<void> PreferencesMigration::migrate() {
  const qint64 version = storedVersion();
  const qint64 current = currentVersion();
  if (version == current) {
    log_.debug(QStringLiteral("already using the latest version (v%1)").arg(version));
    co_return;
  }
  QElapsedTimer stopwatch;
  stopwatch.start();
  log_.debug(QStringLiteral("migrating from v[%1] to v[%2]").arg(version).arg(current));
  // A negative stored version starts at step 0; one above the step count runs nothing and stays as
  // it is. With one step and stored version 0, steps_[0] runs and 1 is stored.
  for (qint64 i = std::max<qint64>(version, 0); i < current; ++i) {
    log_.debug(QStringLiteral("step [%1](v%2)").arg(i).arg(i + 1));
    co_await steps_[static_cast<std::size_t>(i)]->migrate();
    // A step that finished but whose version could not be stored runs again next time, so steps
    // must give the same result when repeated. The throw also keeps later steps from running.
    if (!store_->setInt(versionKey, i + 1))
      throw rt::Error(QStringLiteral("could not store [%1] = %2").arg(versionKey).arg(i + 1));
  }
  log_.debug(QStringLiteral("migration took [%1]ms").arg(stopwatch.elapsed()));
}

}  // namespace proxy_core
