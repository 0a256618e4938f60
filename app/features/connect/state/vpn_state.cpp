/*
 * Provides the value operations of the home page's connection state: changed copies, text forms,
 * the duration format and a hash.
 */
#include "app/features/connect/state/vpn_state.h"

#include <QHashFunctions>

namespace app {

QString toString(VpnStatus status) {
  switch (status) {
    case VpnStatus::connected:
      return QStringLiteral("VpnStatus.connected");
    case VpnStatus::connecting:
      return QStringLiteral("VpnStatus.connecting");
    case VpnStatus::disconnecting:
      return QStringLiteral("VpnStatus.disconnecting");
    case VpnStatus::disconnected:
      return QStringLiteral("VpnStatus.disconnected");
  }
  return {};
}

QString toString(VpnMode mode) {
  return mode == VpnMode::fast ? QStringLiteral("VpnMode.fast") : QStringLiteral("VpnMode.secure");
}

// An argument left as nullopt keeps the old value, and the fields without a parameter are carried
// over by the copy.
VpnState VpnState::copyWith(std::optional<VpnStatus> s, std::optional<VpnMode> m, std::optional<QString> t) const {
  VpnState out = *this;
  if (s) out.status = *s;
  if (m) out.mode = *m;
  if (t) out.connectionTime = *t;
  return out;
}

// The order of the arg calls matters: the first fills %1 to %5 together, and each later one fills
// the lowest marker left.
QString VpnState::toString() const {
  return QStringLiteral(
             "VpnState(status: %1, currentNode: %2, currentIp: %3, mode: %4, connectionTime: %5, uploadSpeed: %6, "
             "downloadSpeed: %7, ping: %8)")
      .arg(app::toString(status), currentNode, currentIp, app::toString(mode), connectionTime)
      .arg(uploadSpeed)
      .arg(downloadSpeed)
      .arg(ping);
}

QString VpnState::formatDuration(qint64 seconds) {
  auto two = [](qint64 n) { return QString::number(n).rightJustified(2, u'0'); };
  // 3725 seconds give 3725 / 3600 = 1, then 125 / 60 = 2 and 3725 % 60 = 5, so "01:02:05".
  return two(seconds / 3600) + u':' + two(seconds % 3600 / 60) + u':' + two(seconds % 60);
}

// Covers the same fields as the defaulted operator==, so equal states hash alike.
std::size_t qHash(const VpnState& s, std::size_t seed) {
  return qHashMulti(seed, static_cast<int>(s.status), s.currentNode, s.currentIp, static_cast<int>(s.mode),
                    s.connectionTime, s.uploadSpeed, s.downloadSpeed, s.ping);
}

}  // namespace app
