/*
 * Takes the hardware identity from the first lines of two text files; a file that cannot be opened
 * gives an empty field, not an error.
 */
#include "app/core/device/linux_device_platform.h"

#include <QFile>
#include <QSysInfo>

namespace app {

namespace {

QString firstLine(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // The limit bounds the read, and trimming drops the line end.
  return QString::fromUtf8(f.readLine(4096)).trimmed();
}

}  // namespace

LinuxDevicePlatform::LinuxDevicePlatform(QString machineIdPath, QString productNamePath)
    : machineIdPath_(std::move(machineIdPath)), productNamePath_(std::move(productNamePath)) {}

std::optional<DevicePlatform::Hardware> LinuxDevicePlatform::read() const {
  return Hardware{firstLine(machineIdPath_), firstLine(productNamePath_)};
}

QString LinuxDevicePlatform::localHostName() const { return QSysInfo::machineHostName(); }

}  // namespace app
