#include "embedding/binary_messenger.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>

namespace embedding {

namespace {

// Shared by the copies of one reply callback, so that only the first answer counts.
struct ReplyOnce {
  std::atomic_bool done{false};
};

struct ReplyAwaiter {
  BinaryMessenger* messenger;
  QString channel;
  QByteArray message;
  QByteArray reply;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    messenger->send(channel, message, [this, handle](const QByteArray& r) {
      reply = r;
      handle.resume();
    });
  }
  QByteArray await_resume() { return std::move(reply); }
};

}  // namespace

BinaryMessenger::BinaryMessenger(QObject* parent) : QObject(parent) {}

BinaryMessenger::~BinaryMessenger() = default;

void BinaryMessenger::setMessageHandler(const QString& channel, MessageHandler handler) {
  if (handler) {
    handlers_.insert(channel, std::make_shared<MessageHandler>(std::move(handler)));
  } else {
    handlers_.remove(channel);
  }
}

bool BinaryMessenger::hasMessageHandler(const QString& channel) const { return handlers_.contains(channel); }

void BinaryMessenger::send(const QString& channel, const QByteArray& message, BinaryReply onReply) {
  // Always through the event loop: a sender never runs its receiver's code
  // inside its own call.
  QMetaObject::invokeMethod(
      this,
      [this, channel, message, onReply = std::move(onReply)]() mutable {
        deliver(channel, message, std::move(onReply));
      },
      Qt::QueuedConnection);
}

void BinaryMessenger::deliver(const QString& channel, const QByteArray& message, BinaryReply onReply) {
  QPointer<BinaryMessenger> self(this);
  auto once = std::make_shared<ReplyOnce>();
  BinaryReply reply = [self, once, onReply = std::move(onReply)](const QByteArray& answer) {
    if (once->done.exchange(true)) return;
    if (!onReply || !self) return;
    QMetaObject::invokeMethod(
        self.data(), [onReply, answer] { onReply(answer); }, Qt::QueuedConnection);
  };

  const auto it = handlers_.constFind(channel);
  if (it == handlers_.constEnd()) {
    reply(QByteArray());
    return;
  }
  // Holding the handler keeps it alive even if it replaces itself.
  const std::shared_ptr<MessageHandler> handler = it.value();  // NOLINT(performance-unnecessary-copy-initialization)
  (*handler)(message, std::move(reply));
}

QCoro::Task<QByteArray> BinaryMessenger::request(QString channel, QByteArray message) {
  // A named awaiter: g++ 12 mishandles non-trivial temporaries inside co_await.
  ReplyAwaiter awaiter{this, std::move(channel), std::move(message), {}};
  QByteArray reply = co_await awaiter;
  co_return reply;
}

BinaryMessenger* defaultMessenger() {
  // Deliberately never destroyed: plug-ins and app code may still hold it
  // while the process shuts down.
  static BinaryMessenger* const messenger = [] {
    auto* m = new BinaryMessenger;
    if (auto* app = QCoreApplication::instance(); app && m->thread() != app->thread()) m->moveToThread(app->thread());
    return m;
  }();
  return messenger;
}

}  // namespace embedding
