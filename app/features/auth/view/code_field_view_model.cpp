/*
 * Drives the send button of a code field through idle, sending and countdown. A tap asks the
 * page's CodeSender for a code, and only a successful answer starts the countdown. Each tick arms
 * the next one until zero, when the button is free again.
 */
#include "app/features/auth/view/code_field_view_model.h"

#include "app/core/view/view_scope.h"
#include "app/features/auth/view/code_sender.h"
#include "runtime/provider/provider_container.h"

namespace app {

CodeFieldViewModel::CodeFieldViewModel(QObject* parent)
    : QObject(parent), clock_(ViewScope::current().container().clock()) {}

CodeFieldViewModel::~CodeFieldViewModel() = default;

void CodeFieldViewModel::setCodeSender(QObject* sender) {
  if (sender_ == sender) return;
  sender_ = sender;
  emit codeSenderChanged();
}

QString CodeFieldViewModel::buttonText() const {
  if (sending_) return {};
  if (countdown_ == 0) return QStringLiteral("获取");
  return QString::number(countdown_) + QLatin1Char('s');
}

void CodeFieldViewModel::send() {
  if (!canSend()) return;
  // Set before the coroutine starts, so a second tap during the request is refused by canSend().
  sending_ = true;
  emit changed();
  rt::fireAndForget(run(this));
}

rt::Task<void> CodeFieldViewModel::run(QPointer<CodeFieldViewModel> self) {
  bool sent = false;
  // A missing sender, or one that is no CodeSender, leaves sent false and the button returns to
  // idle.
  if (auto* sender = dynamic_cast<CodeSender*>(self->sender_.data())) {
    auto request = sender->sendCode();
    sent = co_await std::move(request);
  }
  if (!self) co_return;  // the field left the screen meanwhile
  self->sending_ = false;
  if (sent)
    self->startCountdown();
  else
    emit self->changed();
}

void CodeFieldViewModel::startCountdown() {
  countdown_ = kCountdownSeconds;
  emit changed();
  timer_ = clock_.startTimer(rt::Millis(1000), [this] { tick(); });
}

void CodeFieldViewModel::tick() {
  // Goes from 60 to 59 on the first tick; at 0 no further timer is armed.
  countdown_ = std::max(0, countdown_ - 1);
  if (countdown_ > 0)
    timer_ = clock_.startTimer(rt::Millis(1000), [this] { tick(); });
  else
    timer_.cancel();
  emit changed();
}

}  // namespace app
