/*
 * Loads the account's devices, removes them on the server and keeps the notifier's state in step.
 * The public methods pass a shared pointer to the notifier into static coroutines, so it outlives
 * the request, and mounted() is checked before the state is changed. A device leaves the list only
 * after the server has accepted its removal, while a failed fetch empties the list. The
 * device-limit text takes its own path through ruleFlow(), which reports failure by throwing.
 */
#include "app/features/devices/providers/device_list.h"

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"

namespace app::devices {

namespace {

bool succeeded(int code) { return code == 0 || code == 200; }

QDateTime nowOn(rt::Clock& clock) { return QDateTime::fromMSecsSinceEpoch(clock.epochMillis(), Qt::LocalTime); }

// The id the server knows this device by: the one every request carries.
QString ownDeviceId(const DioClient& client) {
  return client.publicParams().value(QStringLiteral("device_id")).toString();
}

rt::Task<QString> ruleFlow(DioClient* client) {
  auto request = client->get(QStringLiteral("/api/device_rule"));
  const auto answer = co_await request;
  // The thrown error becomes the error state of deviceRuleProvider, which the page shows and can
  // retry.
  if (!succeeded(answer.errorCode))
    throw rt::Error(answer.msg.isEmpty() ? QStringLiteral("加载设备限制失败") : answer.msg);
  // A successful answer without usable text is an empty rule, not a failure. The text may come
  // bare or as the "value" of an object.
  if (!answer.data) co_return QString();
  if (answer.data->is_string()) co_return QString::fromStdString(answer.data->get<std::string>());
  if (answer.data->is_object()) co_return jsonText(*answer.data, "value");
  co_return QString();
}

}  // namespace

QList<DeviceModel> DeviceList::parseItems(const nlohmann::json& items, const QString& ownDeviceId,
                                          const QDateTime& now) {
  QList<DeviceModel> out;
  int own = -1;
  for (const auto& item : items) {
    if (!item.is_object()) continue;
    // `own` indexes `out`, not `items`, because entries that are not objects are skipped: for [5,
    // A, B] with B as this device, it is 1. Both keys are compared on the raw item, since
    // fromJson() keeps only one of them as the id.
    if (own < 0 && !ownDeviceId.isEmpty() &&
        (jsonText(item, "device_id") == ownDeviceId || jsonText(item, "id") == ownDeviceId))
      own = static_cast<int>(out.size());
    out.push_back(DeviceModel::fromJson(item, now));
  }
  const bool marked = std::any_of(out.cbegin(), out.cend(), [](const DeviceModel& d) { return d.isCurrentDevice; });
  // The server's own mark takes precedence; the id match is used only when no device is marked.
  if (!marked && own >= 0) out[own].isCurrentDevice = true;
  return out;
}

rt::Task<std::optional<QString>> DeviceList::fetch() { return fetchFlow(self<DeviceList>()); }

rt::Task<std::optional<QString>> DeviceList::fetchFlow(std::shared_ptr<DeviceList> self) {
  DioClient* client = self->ref().read(dioClientProvider);
  auto request = client->get(QStringLiteral("/api/device_list"));
  const auto answer = co_await request;
  // Once the notifier is unmounted its state must not be set, so the answer is dropped and no
  // failure is reported.
  if (!self->mounted()) co_return std::nullopt;
  const auto fail = [&](QString text) -> std::optional<QString> {
    // Emptied on failure so that an earlier list does not stay beside the error text.
    self->setState({});
    return text;
  };
  if (!succeeded(answer.errorCode))
    co_return fail(answer.msg.isEmpty() ? QStringLiteral("加载设备列表失败") : answer.msg);
  const auto items = payloadList(answer.data);
  if (!items) co_return fail(QStringLiteral("设备列表格式错误"));
  self->setState(parseItems(*items, ownDeviceId(*client), nowOn(self->ref().clock())));
  co_return std::nullopt;
}

rt::Task<bool> DeviceList::revokeDevice(QString id) { return revokeFlow(self<DeviceList>(), std::move(id)); }

rt::Task<bool> DeviceList::revokeFlow(std::shared_ptr<DeviceList> self, QString id) {
  DioClient* client = self->ref().read(dioClientProvider);
  auto request = client->post(QStringLiteral("/api/revoke_device"), nlohmann::json{{"id", id.toStdString()}});
  const auto answer = co_await request;
  if (!succeeded(answer.errorCode)) co_return false;
  // The server has already removed the device, so the result is true even when there is no list
  // left to update.
  if (self->mounted()) self->removeDevice(id);
  co_return true;
}

rt::Task<int> DeviceList::revokeAllOtherDevices() { return revokeAllFlow(self<DeviceList>()); }

rt::Task<int> DeviceList::revokeAllFlow(std::shared_ptr<DeviceList> self) {
  // Works on a copy, because each successful revokeDevice() replaces the state while the loop is
  // still running.
  const QList<DeviceModel> devices = self->state();
  if (std::none_of(devices.cbegin(), devices.cend(), [](const DeviceModel& d) { return d.isCurrentDevice; }))
    co_return 0;
  int removed = 0;
  for (const auto& device : devices) {
    if (device.isCurrentDevice) continue;
    // Unmounting stops further removals, and those already done are still counted.
    if (!self->mounted()) break;
    auto one = self->revokeDevice(device.id);
    // A refusal is not counted and does not stop the loop; the remaining devices are still tried.
    if (co_await one) ++removed;
  }
  co_return removed;
}

void DeviceList::removeDevice(const QString& id) {
  QList<DeviceModel> list = state();
  list.removeIf([&](const DeviceModel& d) { return d.id == id; });
  // An id that is not in the list sets no state, so listeners are not notified for nothing.
  if (list.size() != state().size()) setState(std::move(list));
}

rt::Task<QString> fetchDeviceRule(rt::Ref& ref) { return ruleFlow(ref.read(dioClientProvider)); }

}  // namespace app::devices
