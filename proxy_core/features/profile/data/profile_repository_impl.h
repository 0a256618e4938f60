#pragma once

#include <memory>

#include "proxy_core/core/http_client/dio_http_client.h"
#include "proxy_core/core/logger/logger.h"
#include "proxy_core/features/profile/data/profile_data_source.h"
#include "proxy_core/features/profile/data/profile_path_resolver.h"
#include "proxy_core/features/profile/data/profile_repository.h"
#include "proxy_core/features/profile/parsing/subscription_headers.h"
#include "proxy_core/singbox/service/singbox_service.h"

namespace proxy_core {

// Adds profiles from text or a subscription address, refreshes and deletes
// them. It never writes a profile's file itself: the engine's check writes
// the checked configuration, and that file replaces the profile's only once
// its row is stored too, so a failure leaves the profile as it was.
class ProfileRepositoryImpl : public ProfileRepository {
 public:
  ProfileRepositoryImpl(std::shared_ptr<ProfileDataSource> dataSource, ProfilePathResolver paths,
                        std::shared_ptr<SingboxService> singbox, std::shared_ptr<DioHttpClient> http);

  Result<void> init() override;
  Result<void> addByContent(QString content, QString name, bool markAsActive) override;
  Result<void> addByUrl(QString url, bool markAsActive, std::shared_ptr<CancelToken> cancelToken) override;
  Result<void> updateSubscription(RemoteProfileEntity profile, std::shared_ptr<CancelToken> cancelToken) override;
  Result<void> deleteById(QString id) override;
  rt::Task<std::optional<ProfileEntity>> getByName(QString name) override;
  rt::ValueStream<ActiveProfile> watchActiveProfile() override;

  // Downloads and checks `url` under `id`; leaves the checked configuration
  // in the staged file. Throws; run only inside addByUrl and updateSubscription.
  Result<RemoteProfileEntity> fetch(QString url, QString id, std::shared_ptr<CancelToken> cancelToken);
  // The engine's check of `tempPath`, written to `path`.
  Result<void> validateConfig(QString path, QString tempPath);

  static SubscriptionHeaders parseHeadersFromContent(const QString& content) {
    return proxy_core::parseHeadersFromContent(content);
  }

 private:
  struct State;
  static rt::Task<std::expected<void, ProfileFailure>> runInit(std::shared_ptr<State> s);
  static rt::Task<std::expected<void, ProfileFailure>> runAddByContent(std::shared_ptr<State> s, QString content,
                                                                       QString name, bool markAsActive);
  static rt::Task<std::expected<void, ProfileFailure>> runAddByUrl(std::shared_ptr<State> s, QString url,
                                                                   bool markAsActive,
                                                                   std::shared_ptr<CancelToken> token);
  static rt::Task<std::expected<void, ProfileFailure>> runUpdate(std::shared_ptr<State> s, RemoteProfileEntity profile,
                                                                 bool markAsActive, std::shared_ptr<CancelToken> token);
  static rt::Task<std::expected<RemoteProfileEntity, ProfileFailure>> runFetch(std::shared_ptr<State> s, QString url,
                                                                               QString id,
                                                                               std::shared_ptr<CancelToken> token);
  static rt::Task<std::expected<void, ProfileFailure>> runValidate(std::shared_ptr<State> s, QString path,
                                                                   QString tempPath);
  static rt::Task<std::expected<void, ProfileFailure>> runDelete(std::shared_ptr<State> s, QString id);
  // Stores a new profile's row, then puts its checked file in place.
  static rt::Task<void> storeNew(std::shared_ptr<State> s, QString id, ProfileEntriesCompanion row);

  std::shared_ptr<State> s_;
};

}  // namespace proxy_core
