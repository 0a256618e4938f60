/*
 * Defines how callers add, refresh, delete and look up profiles and follow the active one. A
 * method that returns Result hands back a callable: the work starts when that is invoked, and
 * awaiting it yields a value or a failure. The name lookup is a plain task with no failure slot,
 * while the stream carries failures as items.
 */
#pragma once

#include <QString>
#include <expected>
#include <memory>
#include <optional>

#include "proxy_core/core/http_client/cancel_token.h"
#include "proxy_core/features/profile/model/profile_entity.h"
#include "proxy_core/features/profile/model/profile_failure.h"
#include "runtime/task.h"
#include "runtime/value_stream.h"

namespace proxy_core {

// The proxy core's profiles: their rows and their configuration files.
// Deferred operations never throw; an exception inside becomes
// ProfileFailure::unexpected.
class ProfileRepository {
 public:
  template <class T>
  using Result = rt::Deferred<T, ProfileFailure>;
  using ActiveProfile = std::expected<std::optional<ProfileEntity>, ProfileFailure>;

  virtual ~ProfileRepository() = default;

  virtual Result<void> init() = 0;
  virtual Result<void> addByContent(QString content, QString name, bool markAsActive) = 0;
  virtual Result<void> addByUrl(QString url, bool markAsActive, std::shared_ptr<CancelToken> cancelToken) = 0;
  virtual Result<void> updateSubscription(RemoteProfileEntity profile, std::shared_ptr<CancelToken> cancelToken) = 0;
  virtual Result<void> deleteById(QString id) = 0;
  virtual rt::Task<std::optional<ProfileEntity>> getByName(QString name) = 0;
  // An item that holds nullopt means no profile is active, which is distinct from a failure.
  virtual rt::ValueStream<ActiveProfile> watchActiveProfile() = 0;
};

}  // namespace proxy_core
