#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

namespace proxy_core {

// Traffic and expiry that a subscription source announces.
struct SubscriptionInfo {
  // `total` for an unlimited allowance, `expire` seconds for no expiry.
  static constexpr std::int64_t unlimitedTotal = std::numeric_limits<std::int64_t>::max();
  static constexpr std::int64_t noExpirySeconds = 92233720368;

  std::int64_t upload = 0;
  std::int64_t download = 0;
  std::int64_t total = 0;
  QDateTime expire;
  std::optional<QString> webPageUrl;
  std::optional<QString> supportUrl;

  bool operator==(const SubscriptionInfo&) const = default;
  QString toString() const;
};

std::size_t qHash(const SubscriptionInfo& s, std::size_t seed = 0);

}  // namespace proxy_core
