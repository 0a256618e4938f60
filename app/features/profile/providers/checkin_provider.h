#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "app/features/auth/model/user.h"
#include "runtime/provider/provider.h"

namespace app {

// The membership end as the server sends it: a date-time text (a blank may
// stand for the "T"; without a zone it is local time) or an epoch number as
// text, seconds above 10^9 and milliseconds above 10^12. The answer is
// always in local time; anything else gives none. "forever" is the
// callers' business.
std::optional<QDateTime> _parseExpire(const std::optional<QString>& text);

// The pure rules behind the providers below, for a user and a moment.
bool _isVipAt(const std::optional<User>& user, const QDateTime& now);
bool _isSvipAt(const std::optional<User>& user, const QDateTime& now);
std::optional<QDateTime> _freeVipExpireTime(const std::optional<User>& user);
// "永久免费", "2天5小时", "3小时7分钟", "0分钟", or "" when nothing is left.
QString _vipRemainingTime(const std::optional<User>& user, const QDateTime& now);

// Whether today's check-in is done, from the held user; checkin() asks the
// server for it.
class CheckinStatus : public rt::AsyncNotifier<bool> {
 public:
  rt::Task<bool> build() override;

  // Completes on success; throws rt::Error with the server's text, or
  // "签到失败", otherwise.
  rt::Task<void> checkin();

 private:
  bool _deriveFromUser();
};

inline const rt::AsyncNotifierProvider<CheckinStatus> checkinStatusProvider("checkinStatusProvider",
                                                                            rt::Lifetime::AutoDispose);

namespace membership_builders {
std::optional<QDateTime> freeVipExpireTime(rt::Ref& ref);
QString vipRemainingTime(rt::Ref& ref);
bool isVip(rt::Ref& ref);
bool isSvip(rt::Ref& ref);
}  // namespace membership_builders

// The derived membership views: recomputed when the sign-in state changes,
// reading the clock then; they do not tick by themselves.
inline const rt::Provider<std::optional<QDateTime>> freeVipExpireTimeProvider("freeVipExpireTimeProvider",
                                                                              &membership_builders::freeVipExpireTime);
inline const rt::Provider<QString> vipRemainingTimeProvider("vipRemainingTimeProvider",
                                                            &membership_builders::vipRemainingTime);
inline const rt::Provider<bool> isVipProvider("isVipProvider", &membership_builders::isVip);
inline const rt::Provider<bool> isSvipProvider("isSvipProvider", &membership_builders::isSvip);

}  // namespace app
