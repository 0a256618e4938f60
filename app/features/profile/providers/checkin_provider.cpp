/*
 * Derives the membership tier, the remaining time and the daily check-in state from the signed-in
 * user. The underscore functions depend only on the user and time passed in; the membership
 * builders supply them from the watched auth state and the container's clock. CheckinStatus starts
 * from the user record, moves to done when the server accepts a check-in, and then follows the
 * record fetched again.
 */
#include "app/features/profile/providers/checkin_provider.h"

#include <QDebug>

#include "app/core/network/dio_client_provider.h"
#include "app/features/auth/state/auth.h"
#include "runtime/error_text.h"

namespace app {

namespace {

const QString kForever = QStringLiteral("forever");
// A number above this and up to kMillisAbove counts as seconds, a larger one as milliseconds, and
// one at or below it is no time at all.
constexpr qint64 kSecondsAbove = 1'000'000'000;
constexpr qint64 kMillisAbove = 1'000'000'000'000;
// What a date-time can hold: 10^8 days either side of the epoch.
constexpr qint64 kMaxMillis = 8'640'000'000'000'000;

// A missing user or level becomes 0, below all the tiers tested here.
qint64 levelOf(const std::optional<User>& user) { return user && user->vipLevel ? *user->vipLevel : 0; }

std::optional<QString> expiryOf(const std::optional<User>& user) { return user ? user->vipExpireAt : std::nullopt; }

// Forever, or an expiry that lies strictly ahead.
bool activeAt(const std::optional<User>& user, const QDateTime& now) {
  // An absent, empty or unreadable expiry is not active, and neither is one equal to now.
  const auto expiry = expiryOf(user);
  if (expiry == kForever) return true;
  const auto end = _parseExpire(expiry);
  return end && *end > now;
}

QDateTime nowOf(rt::Ref& ref) { return QDateTime::fromMSecsSinceEpoch(ref.clock().epochMillis()); }

// Watching, not reading, makes the calling provider run again when the auth state changes.
std::optional<User> watchedUser(rt::Ref& ref) { return ref.watch(authProvider).user; }

// Prints a missing level as "null", which levelOf() would turn into 0.
void logTier(const char* name, const std::optional<User>& user, const QDateTime& now) {
  const QString level = user && user->vipLevel ? QString::number(*user->vipLevel) : QStringLiteral("null");
  const QString expiry = user && user->vipExpireAt ? *user->vipExpireAt : QStringLiteral("null");
  qDebug().noquote() << QLatin1String(name) + QLatin1Char(':') + level + QStringLiteral("---") + expiry +
                            QStringLiteral("---") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

}  // namespace

std::optional<QDateTime> _parseExpire(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  QString iso = *text;
  // Accepts "2025-01-02 03:04:05" as well as the form with a T. Qt reads a text without a zone as
  // local time.
  iso.replace(QLatin1Char(' '), QLatin1Char('T'));
  QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
  // A zone in the text names the instant; the app shows it in local time.
  if (parsed.isValid()) return parsed.toLocalTime();
  bool ok = false;
  const qint64 number = text->toLongLong(&ok);
  if (!ok || number <= kSecondsAbove) return std::nullopt;
  // For example, 1,700,000,000 becomes 1,700,000,000,000 ms, while 1,700,000,000,000 is kept as it
  // is. Multiplied seconds reach at most 10^15, so the limit below can only stop a number given in
  // milliseconds.
  const qint64 millis = number > kMillisAbove ? number : number * 1000;
  if (millis > kMaxMillis) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(millis);
}

// VIP is 100 to 199 and SVIP starts at 200, so no user is both.
bool _isVipAt(const std::optional<User>& user, const QDateTime& now) {
  const qint64 level = levelOf(user);
  return level >= 100 && level <= 199 && activeAt(user, now);
}

bool _isSvipAt(const std::optional<User>& user, const QDateTime& now) {
  return levelOf(user) >= 200 && activeAt(user, now);
}

// An end already past is still returned: ProfileHeaderViewModel needs it to notice that the free
// membership has run out.
std::optional<QDateTime> _freeVipExpireTime(const std::optional<User>& user) {
  const auto expiry = expiryOf(user);
  if (levelOf(user) != 50 || !expiry || expiry->isEmpty() || *expiry == kForever) return std::nullopt;
  return _parseExpire(expiry);
}

QString _vipRemainingTime(const std::optional<User>& user, const QDateTime& now) {
  const auto expiry = expiryOf(user);
  if (!expiry || expiry->isEmpty()) return {};
  if (*expiry == kForever) return QStringLiteral("永久免费");
  const auto end = _parseExpire(expiry);
  if (!end || !(*end > now)) return {};
  // The three units are totals, so the larger one is subtracted before printing. With 93,780,000
  // ms left, days is 1 and hours 26, giving "1天2小时"; 5,400,000 ms is 1 hour and 90 minutes, giving
  // "1小时30分钟". Less than a minute gives "0分钟".
  const qint64 left = now.msecsTo(*end);
  const qint64 days = left / 86'400'000;
  const qint64 hours = left / 3'600'000;
  const qint64 minutes = left / 60'000;
  if (days > 0)
    return QString::number(days) + QStringLiteral("天") + QString::number(hours - 24 * days) + QStringLiteral("小时");
  if (hours > 0)
    return QString::number(hours) + QStringLiteral("小时") + QString::number(minutes - 60 * hours) +
           QStringLiteral("分钟");
  return QString::number(minutes) + QStringLiteral("分钟");
}

namespace membership_builders {

std::optional<QDateTime> freeVipExpireTime(rt::Ref& ref) { return _freeVipExpireTime(watchedUser(ref)); }

QString vipRemainingTime(rt::Ref& ref) {
  const auto user = watchedUser(ref);
  return _vipRemainingTime(user, nowOf(ref));
}

bool isVip(rt::Ref& ref) {
  const auto user = watchedUser(ref);
  const QDateTime now = nowOf(ref);
  logTier("isVipProvider", user, now);
  return _isVipAt(user, now);
}

bool isSvip(rt::Ref& ref) {
  const auto user = watchedUser(ref);
  const QDateTime now = nowOf(ref);
  logTier("isSvipProvider", user, now);
  return _isSvipAt(user, now);
}

}  // namespace membership_builders

rt::Task<bool> CheckinStatus::build() {
  // Watched so that the status is derived anew when the auth state changes. _deriveFromUser() only
  // reads, as checkin() calls it outside a build.
  ref().watch(authProvider);
  co_return _deriveFromUser();
}

bool CheckinStatus::_deriveFromUser() {
  const auto& user = ref().read(authProvider).user;
  // True is what the card shows as Done. Only a bonus that is present and 0 gives it; a missing
  // user or bonus gives false.
  return user && user->todayCheckinBonus && *user->todayCheckinBonus == 0;
}

rt::Task<void> CheckinStatus::checkin() {
  // Held for the whole coroutine, which still uses this notifier after its waits.
  auto self = this->self<CheckinStatus>();
  DioClient* api = ref().read(dioClientProvider);
  auto request = api->get(QStringLiteral("/api/checkin_bonus"));
  const auto answer = co_await request;
  qDebug().noquote() << QStringLiteral("checkin_bonus result -> code:") + QString::number(answer.errorCode) +
                            QStringLiteral(", msg:") + answer.msg;
  // The message "success" is accepted whatever the code.
  const bool success = answer.errorCode == 0 || answer.errorCode == 200 || answer.msg == QStringLiteral("success");
  // Thrown before any setState, so a refused check-in leaves the status as it was.
  if (!success) throw rt::Error(answer.msg.isEmpty() ? QStringLiteral("签到失败") : answer.msg);
  // The provider may have been disposed during the request; its state must not be set after that.
  if (!mounted()) co_return;
  // Set before the refresh, so the button turns to Done without waiting for a second request.
  setState(rt::AsyncValue<bool>::data(true));

  bool refreshed = false;
  try {
    auto auth = ref().notifier(authProvider);
    auto refresh = auth->refreshUserInfo();
    // refreshUserInfo() returns a value on failure and an empty result on success, hence the
    // negation.
    refreshed = !(co_await refresh).has_value();
  } catch (...) {
  }
  // The check-in happened: a user record that could not be fetched again
  // does not take that back.
  if (!mounted() || !refreshed) co_return;
  // The fetched record now replaces the value assumed above.
  setState(rt::AsyncValue<bool>::data(_deriveFromUser()));
}

}  // namespace app
