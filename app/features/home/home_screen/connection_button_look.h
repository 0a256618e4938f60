#pragma once

#include <QColor>
#include <QString>

#include "app/features/connect/state/vpn_status.h"

namespace app {

// How the connect button shows one status.
struct ConnectionButtonLook {
  QString label;
  QString description;
  QString icon;  // the icon's file name under assets/images
  QColor statusColor;
  QColor gradientStart;
  QColor gradientEnd;
  bool spinning = false;
  bool acceptsPress = false;
};

ConnectionButtonLook connectionButtonLook(VpnStatus status, const QString& connectionTime);

}  // namespace app
