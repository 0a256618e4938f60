/*
 * Runs the profile table's reads and writes on the app database. insert and edit do three steps in
 * one transaction: clear the active flag if needed, write the row, then run the caller's extra
 * step, whose exception undoes the rest.
 */
#include "proxy_core/features/profile/data/profile_dao.h"

#include <QDateTime>

namespace proxy_core {

QString ProfileDao::containsPattern(const QString& url) {
  QString escaped;
  escaped.reserve(url.size() + 2);
  for (QChar c : url) {
    // The backslash is the escape character and so needs escaping itself. "a_b" becomes "%a\_b%",
    // where the underscore no longer stands for any character.
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) escaped += QLatin1Char('\\');
    escaped += c;
  }
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

void ProfileDao::clearActiveIfSet(const ProfileEntriesCompanion& values) {
  if (!values.active.present() || !values.active.value()) return;
  ProfileEntriesCompanion clear;
  clear.active = false;
  // Given no id, the update reaches all rows. It must come before the actual write, or it would
  // clear the flag just set.
  db_->updateProfileEntries(clear);
}

rt::Task<void> ProfileDao::insert(ProfileEntriesCompanion values, AlongsideStep alongside) {
  db_->transaction([&] {
    clearActiveIfSet(values);
    db_->insertProfileEntry(values);
    if (alongside) alongside();
  });
  co_return;
}

rt::Task<void> ProfileDao::edit(QString id, ProfileEntriesCompanion patch, AlongsideStep alongside) {
  // Replaces any lastUpdate the caller put into the patch.
  patch.lastUpdate = QDateTime::currentDateTime();
  db_->transaction([&] {
    clearActiveIfSet(patch);
    db_->updateProfileEntries(patch, id);
    if (alongside) alongside();
  });
  co_return;
}

rt::Task<void> ProfileDao::deleteById(QString id) {
  db_->transaction([&] { db_->deleteProfileEntry(id); });
  co_return;
}

rt::Task<std::optional<ProfileEntry>> ProfileDao::getByName(QString name) {
  co_return db_->selectProfileEntry(ProfileEntryFilter::nameEquals(name));
}

rt::Task<std::optional<ProfileEntry>> ProfileDao::getByUrl(QString url) {
  co_return db_->selectProfileEntry(ProfileEntryFilter::urlLike(containsPattern(url)));
}

rt::ValueStream<std::optional<ProfileEntry>> ProfileDao::watchActiveProfile() {
  return db_->watchProfileEntry(ProfileEntryFilter::activeRow());
}

}  // namespace proxy_core
