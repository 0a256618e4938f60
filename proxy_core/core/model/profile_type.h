#pragma once

#include <QString>
#include <optional>

#include "runtime/error_text.h"

namespace proxy_core {

// Remote profiles come from a subscription address and can be refreshed;
// local ones were stored from configuration text.
enum class ProfileType { remote, local };

inline QString profileTypeName(ProfileType t) {
  return t == ProfileType::remote ? QStringLiteral("remote") : QStringLiteral("local");
}

inline ProfileType profileTypeFromName(const QString& name) {
  if (name == QLatin1String("remote")) return ProfileType::remote;
  if (name == QLatin1String("local")) return ProfileType::local;
  throw rt::Error(QStringLiteral("unknown profile type: %1").arg(name));
}

}  // namespace proxy_core
