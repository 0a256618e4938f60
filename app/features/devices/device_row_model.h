/*
 * Declares the list model for the other devices, together with the last-login formatter that the
 * view model shares for the current device.
 */
#pragma once

#include <QAbstractListModel>
#include <QList>

#include "app/features/devices/models/device_model.h"

namespace app::devices {

// The "其他设备" rows, in list order.
class DeviceRowModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // Starts above Qt::UserRole, the range Qt leaves to applications, so no role collides with a
  // built-in one.
  enum Role { IdRole = Qt::UserRole + 1, NameRole, LastSeenRole, PlatformRole };

  using QAbstractListModel::QAbstractListModel;

  void setDevices(QList<DeviceModel> devices);
  const QList<DeviceModel>& devices() const { return devices_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<DeviceModel> devices_;
};

// "最近登录: yyyy-MM-dd HH:mm", in local time.
QString lastSeenLine(const QDateTime& at);

}  // namespace app::devices
