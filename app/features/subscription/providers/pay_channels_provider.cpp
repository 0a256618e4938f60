/*
 * Fetches the payment channels and settles which one is in effect. A refusal by the server becomes
 * an exception, while data that holds no list becomes an empty result, so the provider's state
 * tells a failure from having no channels.
 */
#include "app/features/subscription/providers/pay_channels_provider.h"

#include "app/core/network/dio_client.h"
#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"
#include "runtime/error_text.h"

namespace app {

namespace {

std::optional<nlohmann::json> _tryParseJsonList(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return payloadList(value);
}

rt::Task<QList<PayChannel>> fetchFrom(DioClient* client) {
  auto request = client->get(QStringLiteral("/api/pay_channel_groups"));
  const auto answer = co_await std::move(request);
  if (answer.errorCode != 0 && answer.errorCode != 200)
    throw rt::Error(answer.msg.isEmpty() ? QStringLiteral("获取支付渠道失败") : answer.msg);
  co_return payChannelsFromData(answer.data);
}

}  // namespace

QList<PayChannel> payChannelsFromData(const std::optional<nlohmann::json>& data) {
  QList<PayChannel> out;
  if (!data) return out;
  const auto list = data->is_array() ? std::optional(*data) : _tryParseJsonList(*data);
  if (!list) return out;
  // Elements that are not objects are dropped: ["x", {"type": "alipay"}] gives one channel.
  for (const auto& e : *list)
    if (e.is_object()) out.push_back(PayChannel::fromJson(e));
  return out;
}

rt::Task<QList<PayChannel>> fetchPayChannels(rt::Ref& ref) { return fetchFrom(ref.read(dioClientProvider)); }

std::optional<QString> effectiveChannelKey(const std::optional<QString>& tapped,
                                           const rt::AsyncValue<QList<PayChannel>>& channels) {
  // Returned without a look at the list, so a tapped key also stands while the channels load or
  // have failed.
  if (tapped && !tapped->isEmpty()) return tapped;
  if (!channels.hasData()) return std::nullopt;
  const auto& list = *channels.valueOrNull();
  // A loaded but empty list has no front(), so it gives no key.
  if (list.isEmpty()) return std::nullopt;
  return list.front().key;
}

}  // namespace app
