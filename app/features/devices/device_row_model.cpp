/*
 * Presents devices to QML as flat rows, formatting times and platform names when a view asks for
 * them and replacing all rows in one reset.
 */
#include "app/features/devices/device_row_model.h"

namespace app::devices {

QString lastSeenLine(const QDateTime& at) {
  return QStringLiteral("最近登录: ") + at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void DeviceRowModel::setDevices(QList<DeviceModel> devices) {
  // Skips the reset for an equal list, since a reset makes views rebuild their rows.
  if (devices == devices_) return;
  beginResetModel();
  devices_ = std::move(devices);
  endResetModel();
}

int DeviceRowModel::rowCount(const QModelIndex& parent) const {
  // Rows have no children, so a valid parent must report 0.
  return parent.isValid() ? 0 : static_cast<int>(devices_.size());
}

QVariant DeviceRowModel::data(const QModelIndex& index, int role) const {
  // Also refuses rows past the end, which at() below requires.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const DeviceModel& d = devices_.at(index.row());
  switch (role) {
    case IdRole:
      return d.id;
    case Qt::DisplayRole:
    case NameRole:
      return d.name;
    case LastSeenRole:
      return lastSeenLine(d.lastSeenAt);
    case PlatformRole:
      return devicePlatformName(d.platform);
    default:
      return {};
  }
}

QHash<int, QByteArray> DeviceRowModel::roleNames() const {
  // The id is exposed as "deviceId" because `id` has its own meaning in QML.
  return {{IdRole, "deviceId"}, {NameRole, "name"}, {LastSeenRole, "lastSeen"}, {PlatformRole, "platform"}};
}

}  // namespace app::devices
