#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "proxy_core/core/database/tables/profile_entries_companion.h"
#include "proxy_core/core/database/tables/profile_entry.h"
#include "runtime/task.h"
#include "runtime/value_stream.h"

namespace proxy_core {

// The only access to "profile_entries". Keeps at most one row active: a
// write that sets "active" first clears it everywhere, in one transaction.
// Errors pass to the caller.
class ProfileDataSource {
 public:
  virtual ~ProfileDataSource() = default;

  // What must succeed together with a write (putting the profile's file in
  // place): it runs inside the write's transaction, and when it throws the
  // write is undone, the cleared active flag included.
  using AlongsideStep = std::function<void()>;

  virtual rt::Task<void> insert(ProfileEntriesCompanion values, AlongsideStep alongside = {}) = 0;
  // Writes the set fields of `patch` and "last_update" = now to the row `id`.
  virtual rt::Task<void> edit(QString id, ProfileEntriesCompanion patch, AlongsideStep alongside = {}) = 0;
  virtual rt::Task<void> deleteById(QString id) = 0;
  virtual rt::Task<std::optional<ProfileEntry>> getByName(QString name) = 0;
  // The first row whose address contains `url` (ASCII case ignored).
  virtual rt::Task<std::optional<ProfileEntry>> getByUrl(QString url) = 0;
  virtual rt::ValueStream<std::optional<ProfileEntry>> watchActiveProfile() = 0;
};

}  // namespace proxy_core
