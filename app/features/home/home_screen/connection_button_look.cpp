/*
 * Maps a connection status to the texts, icon, colours and behaviour of the connect button. The
 * two settled states accept a press and stand still; the two passing states spin and refuse
 * presses until the status moves on.
 */
#include "app/features/home/home_screen/connection_button_look.h"

namespace app {

ConnectionButtonLook connectionButtonLook(VpnStatus status, const QString& connectionTime) {
  switch (status) {
    case VpnStatus::connected:
      // The values are positional and must follow the field order of ConnectionButtonLook; the
      // last two are spinning and acceptsPress, both bool, so a swap would compile unnoticed.
      return {QStringLiteral("已连接"),
              QStringLiteral("网络加速中\n") + connectionTime,
              QStringLiteral("power_off"),
              QColor(0x10B981),
              QColor(0x10B981),
              QColor(0x059669),
              false,
              true};
    case VpnStatus::connecting:
      return {QStringLiteral("连接中"),
              QStringLiteral("正在建立连接..."),
              QStringLiteral("sync"),
              QColor(0xF59E0B),
              QColor(0xF59E0B),
              QColor(0xD97706),
              true,
              false};
    case VpnStatus::disconnecting:
      return {QStringLiteral("断开中"),
              QStringLiteral("正在断开连接..."),
              QStringLiteral("sync_disabled"),
              QColor(0xF43F5E),
              QColor(0xFB7185),
              QColor(0xF43F5E),
              true,
              false};
    case VpnStatus::disconnected:
      // Leaves the switch for the idle look below, which also serves a value outside the
      // enumerators.
      break;
  }
  return {QStringLiteral("点击连接"),
          QStringLiteral("点击开始加速"),
          QStringLiteral("flash"),
          QColor(0x757575),
          QColor(0xBDBDBD),
          QColor(0x757575),
          false,
          true};
}

}  // namespace app
