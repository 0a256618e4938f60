/*
 * Works out a membership card from several providers and a repeating tick, and signals only when a
 * shown value differs. Provider changes go straight to update(), while a tick first goes through
 * updateCountdown(). The countdown text is therefore held twice: countdownTextNow_ is the latest
 * computed, countdownText_ the last published. A check-in runs detached, and its result reaches
 * the card through the provider subscription.
 */
#include "app/features/profile/profile_header_view_model.h"

#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/auth/state/auth.h"
#include "app/features/profile/providers/checkin_provider.h"
#include "app/features/profile/vpn_abort.h"
#include "runtime/provider/provider_container.h"

namespace app {

namespace {

const QColor kSuccessGreen{0x16, 0xA3, 0x4A};
const QColor kFailureRed{0xDC, 0x26, 0x26};

bool nonEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// The width is a minimum: 7 gives "07", 123 stays "123".
QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

ProfileHeaderViewModel::ProfileHeaderViewModel(QObject* parent)
    : QObject(parent), container_(ViewScope::current().container()) {
  auto& c = container_;
  // update() reads every provider again, so it does not matter which one changed. A new expiry
  // time reaches the countdown text at the next tick.
  const auto changed = [this](const auto*, const auto&) { update(); };
  subs_.push_back(c.listen(authProvider, changed));
  subs_.push_back(c.listen(isVipProvider, changed));
  subs_.push_back(c.listen(isSvipProvider, changed));
  subs_.push_back(c.listen(vipRemainingTimeProvider, changed));
  subs_.push_back(c.listen(checkinStatusProvider, changed));
  subs_.push_back(c.listen(freeVipExpireTimeProvider, changed));
  // Runs a first pass at once, so the fields are filled when the constructor returns.
  startTimer();
}

ProfileHeaderViewModel::~ProfileHeaderViewModel() = default;

// Parts of a second are dropped: 3,661,999 ms is 3661 s and gives "01:01:01", and the last 999 ms
// show "00:00:00". Hours do not wrap into days, so 360,000,000 ms gives "100:00:00".
QString ProfileHeaderViewModel::formatCountdown(qint64 remainingMs) {
  const qint64 seconds = remainingMs / 1000;
  return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) + QLatin1Char(':') +
         twoDigits(seconds % 60);
}

void ProfileHeaderViewModel::startTimer() {
  updateCountdown();
  // Each tick arms the next one, on the same clock that updateCountdown() compares the end with.
  timer_ = container_.clock().startTimer(kTick, [this] { startTimer(); });
}

void ProfileHeaderViewModel::updateCountdown() {
  const auto end = container_.read(freeVipExpireTimeProvider);
  const qint64 now = container_.clock().epochMillis();
  if (!end) {
    countdownTextNow_.clear();
    // Clearing the flag lets a later expiry stop the VPN again, for instance after the end time
    // was extended.
    expireHandled_ = false;
  } else if (end->toMSecsSinceEpoch() > now) {
    expireHandled_ = false;
    countdownTextNow_ = formatCountdown(end->toMSecsSinceEpoch() - now);
  } else {
    countdownTextNow_.clear();
    // This branch is reached on every tick after the end; without the flag each of them would
    // start another abort. An end already past at the first pass counts too.
    if (!expireHandled_) {
      expireHandled_ = true;
      rt::fireAndForget(abortVpnConnection(&container_));
    }
  }
  update();
}

void ProfileHeaderViewModel::update() {
  auto& c = container_;
  const auto& user = c.read(authProvider).user;
  const bool vip = c.read(isVipProvider);
  const bool svip = c.read(isSvipProvider);

  const QString tier = svip  ? QStringLiteral("SVIP 用户")
                       : vip ? QStringLiteral("VIP 用户")
                             : QStringLiteral("免费 用户");
  QString account = QStringLiteral("游客");
  // The phone number goes before the email; an empty text counts as absent, and with neither the
  // guest name stays.
  if (user && nonEmpty(user->tel))
    account = user->tel.value_or(QString());
  else if (user && nonEmpty(user->email))
    account = user->email.value_or(QString());
  const QString remaining = c.read(vipRemainingTimeProvider);
  const QString label = svip ? QStringLiteral("SVIP剩余") : vip ? QStringLiteral("VIP剩余") : QString();

  const auto checkin = c.read(checkinStatusProvider);
  CheckinState checkinState = Loading;
  // An error wins over data and data over loading, so Loading remains only when there is neither.
  if (checkin.hasError())
    checkinState = Error;
  else if (checkin.hasData())
    checkinState = *checkin.valueOrNull() ? Done : Todo;

  // update() also runs between ticks, when countdownTextNow_ may still hold the text of an end
  // that is gone, so the provider is asked again.
  const bool countdown = !vip && !svip && c.read(freeVipExpireTimeProvider) && !countdownTextNow_.isEmpty();

  const QString accountText = QStringLiteral("账号: ") + account;
  const QString remainingText = remaining.isEmpty() ? QStringLiteral("-") : remaining;
  // Each published field has to be compared here, or a change in it alone would never be
  // signalled.
  if (tier == tierTitle_ && (vip || svip) == premium_ && accountText == accountText_ && label == remainingLabel_ &&
      remainingText == remainingText_ && checkinState == checkinState_ && countdown == countdownShown_ &&
      countdownTextNow_ == countdownText_)
    return;
  tierTitle_ = tier;
  premium_ = vip || svip;
  accountText_ = accountText;
  remainingLabel_ = label;
  remainingText_ = remainingText;
  checkinState_ = checkinState;
  countdownShown_ = countdown;
  countdownText_ = countdownTextNow_;
  emit changed();
}

void ProfileHeaderViewModel::checkin() {
  if (checkinState_ != Todo) return;
  rt::fireAndForget(checkinFlow(this, &container_));
}

rt::Task<void> ProfileHeaderViewModel::checkinFlow(QPointer<ProfileHeaderViewModel> self, rt::ProviderContainer* c) {
  bool done = true;
  // A refusal by the server arrives as an exception as well, and both end in the same failure
  // notice.
  try {
    auto status = c->notifier(checkinStatusProvider);
    auto checkin = status->checkin();
    co_await checkin;
  } catch (...) {
    done = false;
  }
  // The check-in is already over here; a closed card only loses the notice.
  if (!self) co_return;
  auto& snackBars = ViewScope::current().snackBars();
  if (done)
    snackBars.show(QStringLiteral("签到成功！"), kCheckinNoticeDuration, kSuccessGreen, true);
  else
    snackBars.show(QStringLiteral("签到失败"), SnackBarHost::kDefaultDuration, kFailureRed);
}

}  // namespace app
