/*
 * Holds the collaborators and the state behind the connection operations. An instance has to be
 * owned by a std::shared_ptr, because the operations call shared_from_this(), which throws
 * std::bad_weak_ptr otherwise. The public methods wrap the private static steps in guarded(), and
 * the steps reach the services and the two state fields through the Self pointer they are given.
 */
#pragma once

#include <functional>
#include <memory>

#include "proxy_core/core/directories/directories.h"
#include "proxy_core/features/config_option/config_option_repository.h"
#include "proxy_core/features/connection/data/connection_platform_source.h"
#include "proxy_core/features/connection/data/connection_repository.h"
#include "proxy_core/singbox/service/singbox_service.h"
#include "proxy_core/utils/exception_handler.h"

namespace proxy_core {

// Runs the engine steps in their fixed order through the engine service.
class ConnectionRepositoryImpl : public ConnectionRepository,
                                 public ExceptionHandler,
                                 public std::enable_shared_from_this<ConnectionRepositoryImpl> {
 public:
  using ProfileFile = std::function<QString(const QString& profileId)>;

  ConnectionRepositoryImpl(Directories dirs, std::shared_ptr<SingboxService> singbox,
                           std::shared_ptr<ConnectionPlatformSource> platformSource,
                           std::shared_ptr<ConfigOptionRepository> configOptionRepository, ProfileFile profileFile);

  // Not wrapped in guarded(), as it returns a stream: each engine status simply passes through
  // mapStatus.
  rt::ValueStream<ConnectionStatus> watchConnectionStatus() override;
  rt::Deferred<SingboxConfigOption, ConnectionFailure> getConfigOption() override;
  rt::Deferred<Unit, ConnectionFailure> setup() override;
  rt::Deferred<Unit, ConnectionFailure> applyConfigOption(SingboxConfigOption option) override;
  rt::Deferred<Unit, ConnectionFailure> connect(QString profileId, bool disableMemoryLimit) override;
  rt::Deferred<Unit, ConnectionFailure> disconnect() override;
  rt::Deferred<Unit, ConnectionFailure> reconnect(QString profileId, bool disableMemoryLimit) override;
  // Returns a copy, so a later apply does not change what the caller holds.
  std::optional<SingboxConfigOption> lastAppliedOption() const override { return lastAppliedOption_; }
  bool setupDone() const { return setupDone_; }

  // Static and without state, so a status can be mapped without a repository.
  static ConnectionStatus mapStatus(const SingboxStatus& status);

 private:
  using Self = std::shared_ptr<ConnectionRepositoryImpl>;
  template <class T>
  rt::Deferred<T, ConnectionFailure> guarded(std::function<rt::Task<std::expected<T, ConnectionFailure>>()> run);

  // The steps take Self by value: the copy in the coroutine frame keeps the repository alive
  // across suspensions, which a raw this pointer would not.
  static rt::Task<std::expected<SingboxConfigOption, ConnectionFailure>> readOptions(Self self);
  static rt::Task<std::expected<Unit, ConnectionFailure>> checkPrivilege(Self self, SingboxConfigOption options);
  static rt::Task<std::expected<Unit, ConnectionFailure>> runSetup(Self self);
  static rt::Task<std::expected<Unit, ConnectionFailure>> runApply(Self self, SingboxConfigOption options);
  static rt::Task<std::expected<Unit, ConnectionFailure>> runConnect(Self self, QString profileId,
                                                                     bool disableMemoryLimit);
  static rt::Task<std::expected<Unit, ConnectionFailure>> runDisconnect(Self self);
  static rt::Task<std::expected<Unit, ConnectionFailure>> runReconnect(Self self, QString profileId,
                                                                       bool disableMemoryLimit);

  Directories dirs_;
  std::shared_ptr<SingboxService> singbox_;
  std::shared_ptr<ConnectionPlatformSource> platformSource_;
  std::shared_ptr<ConfigOptionRepository> configOptionRepository_;
  // Must hold a callable: an empty std::function throws when runConnect or runReconnect calls it.
  ProfileFile profileFile_;
  // Set by runApply, and so also by connect and reconnect; a disconnect does not clear it.
  std::optional<SingboxConfigOption> lastAppliedOption_;
  // Turns true after a successful engine setup and is not reset by a disconnect, so one repository
  // sets the engine up once.
  bool setupDone_ = false;
};

}  // namespace proxy_core
