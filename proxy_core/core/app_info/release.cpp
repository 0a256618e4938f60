/*
 * Converts the key compiled in as KR_RELEASE to a channel, and a channel to its texts.
 */
#include "proxy_core/core/app_info/release.h"

namespace proxy_core {

Release Release::read() { return fromKey(QStringLiteral(KR_RELEASE)); }

Release Release::fromKey(QStringView key) {
  // A new channel must be added here too, or its key reads as general.
  for (Value v : {general, googlePlay})
    if (Release(v).key() == key) return v;
  return general;
}

QString Release::key() const {
  return value_ == googlePlay ? QStringLiteral("google-play") : QStringLiteral("general");
}

QString Release::name() const {
  return value_ == googlePlay ? QStringLiteral("googlePlay") : QStringLiteral("general");
}

}  // namespace proxy_core
