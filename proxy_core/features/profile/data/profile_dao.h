/*
 * Implements the profile data source over a shared AppDatabase. Inserts and edits first pass
 * through clearActiveIfSet, so that setting one profile active takes the flag from the others.
 */
#pragma once

#include <memory>

#include "proxy_core/core/database/app_database.h"
#include "proxy_core/features/profile/data/profile_data_source.h"

namespace proxy_core {

class ProfileDao : public ProfileDataSource {
 public:
  explicit ProfileDao(std::shared_ptr<AppDatabase> db) : db_(std::move(db)) {}

  rt::Task<void> insert(ProfileEntriesCompanion values, AlongsideStep alongside = {}) override;
  rt::Task<void> edit(QString id, ProfileEntriesCompanion patch, AlongsideStep alongside = {}) override;
  rt::Task<void> deleteById(QString id) override;
  rt::Task<std::optional<ProfileEntry>> getByName(QString name) override;
  rt::Task<std::optional<ProfileEntry>> getByUrl(QString url) override;
  rt::ValueStream<std::optional<ProfileEntry>> watchActiveProfile() override;

  // "%" + url + "%" with "%", "_" and "\" escaped, so the text matches only as itself.
  static QString containsPattern(const QString& url);

 private:
  // Call it only inside the transaction of the write that follows: if that write failed on its
  // own, no profile would be left active.
  void clearActiveIfSet(const ProfileEntriesCompanion& values);
  std::shared_ptr<AppDatabase> db_;
};

}  // namespace proxy_core
