#pragma once

#include <QString>

namespace app {

// Where an asset named "assets/images/..." lives in the resource system.
inline QString trayAssetPath(const QString& asset) { return QStringLiteral(":/") + asset; }

}  // namespace app
