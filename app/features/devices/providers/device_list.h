#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "app/features/devices/models/device_model.h"
#include "runtime/provider/provider.h"

namespace app::devices {

// The devices of the signed-in account, in the server's order. Empty until
// fetch() fills it; dropped when the page that shows it closes.
class DeviceList : public rt::Notifier<QList<DeviceModel>> {
 public:
  QList<DeviceModel> build() override { return {}; }

  // GET "/api/device_list". None when the list was set from the answer; the
  // failure's text otherwise (the list is then empty).
  rt::Task<std::optional<QString>> fetch();
  // True when the server removed the device (it then leaves the list).
  rt::Task<bool> revokeDevice(QString id);
  // Removes every device not marked current, one after another; how many
  // went. Removes nothing while no device is marked current: this device
  // must never be among them.
  rt::Task<int> revokeAllOtherDevices();
  void removeDevice(const QString& id);

  static DevicePlatform _parsePlatform(const QString& text) { return parseDevicePlatform(text); }

  // The answer's items as devices. When the server marks none as current,
  // the item whose id (or device id) is `ownDeviceId` is the current one.
  static QList<DeviceModel> parseItems(const nlohmann::json& items, const QString& ownDeviceId, const QDateTime& now);

 private:
  static rt::Task<std::optional<QString>> fetchFlow(std::shared_ptr<DeviceList> self);
  static rt::Task<bool> revokeFlow(std::shared_ptr<DeviceList> self, QString id);
  static rt::Task<int> revokeAllFlow(std::shared_ptr<DeviceList> self);
};

inline const rt::NotifierProvider<DeviceList> deviceListProvider("deviceListProvider", rt::Lifetime::AutoDispose);

// The server's device-limit text, fetched once for the life of the
// container; a failure is fetched again on the next opening of the page.
rt::Task<QString> fetchDeviceRule(rt::Ref& ref);
inline const rt::FutureProvider<QString> deviceRuleProvider("deviceRuleProvider", &fetchDeviceRule);

}  // namespace app::devices
