#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "app/features/home/bulletins/bulletin_item.h"

namespace app {

// What the reminder needs of the signed-in user.
struct BulletinUser {
  QString id;
  std::optional<int> vipLevel;
  std::optional<QString> vipExpireAt;

  bool operator==(const BulletinUser&) const = default;
};

// The membership's end: an ISO date and time, else epoch milliseconds
// (above 10^12) or seconds (above 10^9); anything else gives none.
std::optional<QDateTime> parseVipExpiry(const QString& text);

// The app's own bulletin for a membership (level 100 and up) that ends
// within the next 6 whole days; none otherwise.
std::optional<BulletinItem> vipExpiryReminder(const std::optional<BulletinUser>& user, const QDateTime& now);

}  // namespace app
