#pragma once

#include <QString>

namespace app {

// Which server list a region came from; decides its uid prefix.
enum class RegionSource { all, free };

inline QString toString(RegionSource s) {
  return s == RegionSource::all ? QStringLiteral("RegionSource.all") : QStringLiteral("RegionSource.free");
}
inline QString uidPrefix(RegionSource s) {
  return s == RegionSource::all ? QStringLiteral("all_") : QStringLiteral("free_");
}

}  // namespace app
