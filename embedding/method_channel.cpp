/*
 * Turns method calls into binary messages on a named channel and the replies back into results. A
 * caller awaits the result or passes a callback; the other side registers a handler, whose calls
 * arrive decoded and whose answer is encoded and sent back. A missing messenger, an argument that
 * cannot be encoded or a handler that throws reaches the caller as an error result.
 */
#include "embedding/method_channel.h"

#include <exception>

#include "embedding/standard_method_codec.h"

namespace embedding {

namespace {

MethodResult readReply(const QByteArray& reply) {
  auto result = StandardMethodCodec::decodeResult(reply);
  if (!result) return MethodResult::error(QString::fromLatin1(method_errors::kMalformedMessage), result.error());
  return *result;
}

// The parameters are taken by value and live in the coroutine's own frame, so the wait does not
// depend on the channel object that began it.
QCoro::Task<MethodResult> invoke(QPointer<BinaryMessenger> messenger, QString channel, QByteArray call) {
  // The caller has already checked the messenger, and a QCoro task starts running at once, so the
  // pointer is used before control returns to the event loop.
  QCoro::Task<QByteArray> request = messenger->request(std::move(channel), std::move(call));
  const QByteArray reply = co_await std::move(request);
  co_return readReply(reply);
}

}  // namespace

MethodChannel::MethodChannel(BinaryMessenger* messenger, QString name)
    : messenger_(messenger), name_(std::move(name)) {}

QCoro::Task<MethodResult> MethodChannel::invokeMethod(QString method, QCborValue arguments) const {
  if (!messenger_) {
    co_return MethodResult::error(QString::fromLatin1(method_errors::kNoMessenger),
                                  QStringLiteral("channel %1 has no messenger").arg(name_));
  }
  auto call = StandardMethodCodec::encodeMethodCall({std::move(method), std::move(arguments)});
  if (!call) co_return MethodResult::error(QString::fromLatin1(method_errors::kUnsupportedValue), call.error());
  // Nothing of `this` is used once the call is on its way.
  QCoro::Task<MethodResult> pending = invoke(messenger_, name_, std::move(*call));
  MethodResult result = co_await std::move(pending);
  co_return result;
}

void MethodChannel::invokeMethod(const QString& method, const QCborValue& arguments, Result onResult) const {
  // An empty callback is allowed: the message is still sent and its result dropped.
  auto answer = [onResult = std::move(onResult)](const MethodResult& r) {
    if (onResult) onResult(r);
  };
  if (!messenger_) {
    // Errors found before sending are answered inside this call, whereas a reply comes later
    // through the event loop. Callers must cope with both.
    answer(MethodResult::error(QString::fromLatin1(method_errors::kNoMessenger),
                               QStringLiteral("channel %1 has no messenger").arg(name_)));
    return;
  }
  auto call = StandardMethodCodec::encodeMethodCall({method, arguments});
  if (!call) {
    answer(MethodResult::error(QString::fromLatin1(method_errors::kUnsupportedValue), call.error()));
    return;
  }
  messenger_->send(name_, *call, [answer](const QByteArray& reply) { answer(readReply(reply)); });
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
  if (!messenger_) return;
  if (!handler) {
    // Wrapping an empty handler would leave the channel registered and make each call fail, so the
    // registration is removed instead.
    messenger_->setMessageHandler(name_, {});
    return;
  }
  messenger_->setMessageHandler(name_, [handler = std::move(handler)](const QByteArray& message,
                                                                      const BinaryMessenger::BinaryReply& reply) {
    auto call = StandardMethodCodec::decodeMethodCall(message);
    if (!call) {
      reply(StandardMethodCodec::encodeResult(
          MethodResult::error(QString::fromLatin1(method_errors::kMalformedMessage), call.error())));
      return;
    }
    // The callback holds its own copy of reply, so a handler may keep it and answer after it has
    // returned.
    Result result = [reply](const MethodResult& r) { reply(StandardMethodCodec::encodeResult(r)); };
    try {
      // If the handler answers and then throws, the error below has no effect, because the
      // messenger takes only the first answer.
      handler(*call, result);
    } catch (const std::exception& e) {
      result(MethodResult::error(QString::fromLatin1(method_errors::kHandlerFailed), QString::fromUtf8(e.what())));
    } catch (...) {
      result(MethodResult::error(QString::fromLatin1(method_errors::kHandlerFailed), QStringLiteral("unknown error")));
    }
  });
}

}  // namespace embedding
