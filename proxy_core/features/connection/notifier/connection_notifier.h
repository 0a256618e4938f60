/*
 * Declares the notifier that holds the connection state and a provider that reduces this state to
 * running or not. The state has two sources: statuses streamed through build, and errors set
 * directly when an operation fails.
 */
#pragma once

#include <memory>
#include <optional>

#include "proxy_core/features/connection/data/connection_repository.h"
#include "proxy_core/features/connection/model/connection_status.h"
#include "proxy_core/features/profile/model/profile_entity.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// The one place that connects, disconnects, reconnects and aborts, and the
// source of the current ConnectionStatus.
class ConnectionNotifier : public rt::StreamNotifier<ConnectionStatus> {
 public:
  rt::ValueStream<ConnectionStatus> build() override;

  rt::Task<void> toggleConnection();
  // Without a profile this disconnects instead. It does nothing unless connected.
  rt::Task<void> reconnect(std::optional<ProfileEntity> profile);
  rt::Task<void> abortConnection();

 private:
  // Private because it does not check the current status; toggleConnection does that first.
  rt::Task<void> connect();
  rt::Task<void> disconnect();
  void setFailure(const ConnectionFailure& failure);
  void onStatus(const ConnectionStatus& status, rt::ValueStream<ConnectionStatus>& out);
  void onActiveProfileChanged(const std::optional<ProfileEntity>& previous, const std::optional<ProfileEntity>& next);
  std::shared_ptr<ConnectionRepository> repository();
};

inline const rt::StreamNotifierProvider<ConnectionNotifier> connectionNotifierProvider("connectionNotifierProvider");

// True while the connection status is connected; false in the error state.
inline const rt::Provider<rt::AsyncValue<bool>> serviceRunningProvider(
    "serviceRunningProvider", [](rt::Ref& ref) -> rt::AsyncValue<bool> {
      const auto state = ref.watch(connectionNotifierProvider);
      // An error counts as not running, so code that waits for this value gets an answer after a
      // failed operation.
      if (state.hasError()) return rt::AsyncValue<bool>::data(false);
      // Loading rather than false: before the first status it is not known whether the engine
      // runs.
      if (!state.hasData()) return rt::AsyncValue<bool>::loading();
      return rt::AsyncValue<bool>::data(state.valueOrNull()->isConnected());
    });

}  // namespace proxy_core
