#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <coroutine>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace embedding {

// Named channels of raw messages. A message is delivered to the channel's
// handler on the messenger's thread, never inside `send` itself; the reply
// goes back the same way. A channel without a handler replies with an empty
// message, which method channels read as "not implemented".
class BinaryMessenger : public QObject {
  Q_OBJECT
 public:
  // Answers one message; calling it more than once has no effect. May be
  // called from any thread.
  using BinaryReply = std::function<void(const QByteArray& reply)>;
  using MessageHandler = std::function<void(const QByteArray& message, BinaryReply reply)>;

  explicit BinaryMessenger(QObject* parent = nullptr);
  ~BinaryMessenger() override;

  // Replaces the channel's handler; an empty handler removes it.
  void setMessageHandler(const QString& channel, MessageHandler handler);
  bool hasMessageHandler(const QString& channel) const;

  // Sends `message` to `channel`; `onReply` (optional) runs on the messenger's
  // thread with the reply. Any thread.
  void send(const QString& channel, const QByteArray& message, BinaryReply onReply = {});

  // Awaitable form of `send`, for coroutines on the messenger's thread.
  QCoro::Task<QByteArray> request(QString channel, QByteArray message);

 private:
  void deliver(const QString& channel, const QByteArray& message, BinaryReply onReply);

  QHash<QString, std::shared_ptr<MessageHandler>> handlers_;
};

// The process-wide messenger that the app code, the host and the plug-ins
// share (created on first use, on the application's thread).
BinaryMessenger* defaultMessenger();

}  // namespace embedding
