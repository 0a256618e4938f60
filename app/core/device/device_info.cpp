/*
 * Gives this device an id and a display name that are kept from one start to the next.
 * ensureInitialized takes both from the preferences and generates and stores just what is missing,
 * the id from a hash of hardware data and the name from the model. Failures in reading the
 * platform end in fallbacks, while a failed write of either value throws. The preferences must be
 * set before the first call.
 */
#include "app/core/device/device_info.h"

#include <QDebug>

#include "proxy_core/core/preferences/shared_preferences.h"
#include "runtime/clock.h"
#include "runtime/error_text.h"

namespace app {

namespace {

const QString kIdKey = QStringLiteral("device_unique_id");
const QString kNameKey = QStringLiteral("device_display_name");
const QString kDefaultName = QStringLiteral("macOS Device");

void store(proxy_core::SharedPreferences& prefs, const QString& key, const QString& value) {
  if (!prefs.setString(key, value)) throw rt::Error(QStringLiteral("cannot store %1").arg(key));
}

}  // namespace

DeviceInfo* DeviceInfo::_instance = nullptr;

DeviceInfo::DeviceInfo(std::unique_ptr<DevicePlatform> platform) : platform_(std::move(platform)) {}

DeviceInfo& DeviceInfo::instance() {
  if (!_instance) _instance = new DeviceInfo();
  return *_instance;
}

rt::Task<void> DeviceInfo::ensureInitialized() {
  if (deviceId_) co_return;
  if (!prefs_) throw rt::Error(QStringLiteral("no preferences store"));

  const auto storedId = prefs_->getString(kIdKey);
  const auto storedName = prefs_->getString(kNameKey);
  if (storedId && !storedId->isEmpty()) {
    deviceId_ = *storedId;
    if (storedName && !storedName->isEmpty()) {
      deviceName_ = *storedName;
      co_return;
    }
  } else {
    QString id = _generateDeviceId();
    qDebug().noquote() << QStringLiteral("生成的deviceId:") + id;
    // Reached with an empty id when the hardware could not be read. The id then comes from the
    // clock, and only its being stored keeps it the same at the next start.
    if (id.isEmpty()) id = QStringLiteral("dev_") + QString::number(rt::Clock::instance().epochMillis());
    deviceId_ = id;
    store(*prefs_, kIdKey, id);
  }

  // Also reached with a stored id when just the name is missing; the id is then left as it is.
  const QString name = _generateDeviceName();
  deviceName_ = name;
  if (!name.isEmpty()) store(*prefs_, kNameKey, name);
}

QString DeviceInfo::deviceName() const {
  return deviceName_ && !deviceName_->isEmpty() ? *deviceName_ : _fallbackDeviceName();
}

QString DeviceInfo::_shortHash(const QString& s) {
  quint32 h = 0;
  for (const QChar c : s) {
    h += c.unicode();
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  // The sums above wrap at 32 bits. This keeps 30 of them and the next line moves 0 to 1, so the
  // number lies between 1 and 1073741823. The single letter a gives 170824770 and so
  // qz_170824770_1, the last part being the length in UTF-16 units; empty text gives qz_1_0.
  h &= 0x3FFFFFFFu;
  if (h == 0) h = 1;
  return QStringLiteral("qz_%1_%2").arg(h).arg(s.size());
}

QString DeviceInfo::_generateDeviceId() const {
  try {
    const auto hw = platform_->read();
    if (!hw) return {};
    qDebug().noquote() << QStringLiteral("MacOs hw:") + hw->hardwareUuid + QStringLiteral(" --- model:") + hw->model;
    // The bar keeps pairs apart that would otherwise join to the same text: ab and c give ab|c, a
    // and bc give a|bc.
    return _shortHash(hw->hardwareUuid + u'|' + hw->model);
  } catch (...) {
    qDebug().noquote() << QStringLiteral("生成deviceId失败：") + rt::describeError(std::current_exception());
    return {};
  }
}

QString DeviceInfo::_generateDeviceName() const {
  try {
    const auto hw = platform_->read();
    if (!hw) return _fallbackDeviceName();
    return hw->model.isEmpty() ? kDefaultName : hw->model;
  } catch (...) {
    return _fallbackDeviceName();
  }
}

QString DeviceInfo::_fallbackDeviceName() const {
  if (deviceName_ && !deviceName_->isEmpty()) return *deviceName_;
  try {
    QString host = platform_->localHostName();
    if (!host.isEmpty()) return host;
  } catch (...) {
  }
  return kDefaultName;
}

}  // namespace app
