#pragma once

#include <QString>
#include <optional>

#include "proxy_core/features/profile/model/profile_entity.h"
#include "proxy_core/features/profile/parsing/subscription_headers.h"

namespace proxy_core {

// Builds a remote profile from a subscription address and the headers its
// source sent (or wrote as comments).
class ProfileParser {
 public:
  // Throws rt::Error when a header cannot be read.
  static RemoteProfileEntity parse(const QString& url, const SubscriptionHeaders& headers);
  // "upload=1; download=2; total=3; expire=4"; throws on a malformed part.
  static std::optional<SubscriptionInfo> parseSubscriptionInfo(const QString& text);
};

}  // namespace proxy_core
