#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/features/subscription/models/pay_channel.h"
#include "runtime/provider/provider.h"

namespace app {

// The channels of a list answer's data: a list, or the JSON text of one.
QList<PayChannel> payChannelsFromData(const std::optional<nlohmann::json>& data);

rt::Task<QList<PayChannel>> fetchPayChannels(rt::Ref& ref);

// The accepted payment channels ("/api/pay_channel_groups"). A success is
// kept for the process; a failure is fetched again when the plans page asks
// (it invalidates an error), or paying would stay impossible until restart.
inline const rt::FutureProvider<QList<PayChannel>> payChannelsProvider("payChannelsProvider", &fetchPayChannels);

// The channel key the user tapped last.
class PayChannelSelection : public rt::Notifier<std::optional<QString>> {
 public:
  std::optional<QString> build() override { return std::nullopt; }
  void select(const QString& key) { setState(key); }
};

inline const rt::NotifierProvider<PayChannelSelection> payChannelSelectionProvider("payChannelSelectionProvider");

// The tapped key (an empty one counts as none), else the first channel's.
std::optional<QString> effectiveChannelKey(const std::optional<QString>& tapped,
                                           const rt::AsyncValue<QList<PayChannel>>& channels);

inline const rt::Provider<std::optional<QString>> selectedPayChannelKeyProvider(
    "selectedPayChannelKeyProvider", [](rt::Ref& ref) {
      return effectiveChannelKey(ref.watch(payChannelSelectionProvider), ref.watch(payChannelsProvider));
    });

}  // namespace app
