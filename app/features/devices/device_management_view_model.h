/*
 * Holds the state that the device page binds to and the coroutines that fill it. Two signals split
 * that state: listChanged covers the devices with their loading flag and error, ruleChanged covers
 * the device-limit card, so either part can load or fail without re-evaluating the other's
 * bindings. The subscriptions feed both parts, and the invokable methods start new work.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/features/devices/device_row_model.h"
#include "app/features/devices/providers/device_list.h"
#include "runtime/subscription.h"
#include "runtime/task.h"

namespace app::devices {

// The device-management page: the device-limit text, this device, the
// other devices and the removals with their dialogs.
class DeviceManagementViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The list: fetching, failed (errorText, with "重试"), or shown.
  Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY listChanged)
  Q_PROPERTY(QString currentName READ currentName NOTIFY listChanged)
  Q_PROPERTY(QString currentLastSeen READ currentLastSeen NOTIFY listChanged)
  Q_PROPERTY(QString currentPlatform READ currentPlatform NOTIFY listChanged)
  Q_PROPERTY(QObject* others READ others CONSTANT)
  Q_PROPERTY(int otherCount READ otherCount NOTIFY listChanged)
  Q_PROPERTY(bool showLogoutAll READ showLogoutAll NOTIFY listChanged)
  // The device-limit card.
  Q_PROPERTY(bool ruleLoading READ ruleLoading NOTIFY ruleChanged)
  Q_PROPERTY(QString ruleError READ ruleError NOTIFY ruleChanged)
  Q_PROPERTY(QString ruleText READ ruleText NOTIFY ruleChanged)

 public:
  // Needs a current ViewScope; subscribes to both providers and then starts the first fetch.
  explicit DeviceManagementViewModel(QObject* parent = nullptr);
  ~DeviceManagementViewModel() override;

  bool loading() const { return loading_; }
  QString errorText() const { return errorText_; }
  QString currentName() const;
  QString currentLastSeen() const;
  QString currentPlatform() const;
  // The model object stays the same for the page's life and reports row changes through its own
  // signals, so the property can be constant.
  QObject* others() { return &others_; }
  int otherCount() const { return static_cast<int>(others_.devices().size()); }
  // Only while this device is known: removing "all others" must never take it.
  bool showLogoutAll() const { return otherCount() > 0 && current_.has_value(); }
  bool ruleLoading() const { return ruleLoading_; }
  QString ruleError() const { return ruleError_; }
  QString ruleText() const { return ruleText_; }

  // Does nothing while the list is being fetched, even if the rule has failed.
  Q_INVOKABLE void retry();
  // "删除设备" on row `row` of `others`.
  Q_INVOKABLE void removeDevice(int row);
  // Asks for confirmation first, and does nothing while showLogoutAll() is false.
  Q_INVOKABLE void logoutAll();

 signals:
  void listChanged();
  void ruleChanged();

 private:
  void applyList(const QList<DeviceModel>& devices);
  void applyRule(const rt::AsyncValue<QString>& rule);
  void setLoading(bool loading, const QString& error);
  // The flows are static and take a QPointer because they can outlive the page; a plain `this`
  // would dangle after an await.
  static rt::Task<void> fetchFlow(QPointer<DeviceManagementViewModel> self);
  static rt::Task<void> removeFlow(QPointer<DeviceManagementViewModel> self, DeviceModel device);
  static rt::Task<void> logoutAllFlow(QPointer<DeviceManagementViewModel> self, int count);

  // The callbacks of both subscriptions capture `this`, so the subscriptions are owned here and
  // end with the object.
  rt::Subscription listSub_;
  rt::Subscription ruleSub_;
  std::shared_ptr<DeviceList> list_;
  DeviceRowModel others_;
  // Empty until the list contains a device marked current; the getters then return placeholder
  // texts.
  std::optional<DeviceModel> current_;
  // True from the start, so the page opens as loading and not as an empty list.
  bool loading_ = true;
  QString errorText_;
  bool ruleLoading_ = true;
  QString ruleError_;
  QString ruleText_;
};

}  // namespace app::devices
