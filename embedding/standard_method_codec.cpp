/*
 * Wraps calls and answers in short CBOR lists and unpacks them again, with the message codec doing
 * the byte work. Decoding checks the list's shape before it trusts a position, and reports a
 * mismatch with a shortened dump. Encoding a call can fail, but encoding an answer falls back
 * until something can be sent: a success that cannot be carried turns into an error, and an error
 * with such details loses them.
 */
#include "embedding/standard_method_codec.h"

#include <QCborArray>

#include "embedding/standard_message_codec.h"

namespace embedding {

namespace {

constexpr qint64 kSuccessTag = 0;
constexpr qint64 kErrorTag = 1;

QByteArray encodeError(const MethodResult::Error& e) {
  QCborArray envelope{kErrorTag, e.code, e.message.isNull() ? QCborValue(QCborValue::Null) : QCborValue(e.message),
                      e.details};
  if (auto bytes = StandardMessageCodec::encode(envelope)) return *bytes;
  // The details could not be carried; keep the code and message.
  QCborArray fallback{kErrorTag, e.code, e.message.isNull() ? QCborValue(QCborValue::Null) : QCborValue(e.message),
                      QCborValue(QCborValue::Null)};
  // This list holds only an integer, texts and a null, which the codec carries, so the result is
  // used without a test.
  return *StandardMessageCodec::encode(fallback);
}

// Null stays null; an empty text stays an empty text (QCborValue reads one
// as a null QString, which would be written back as null).
QString messageOf(const QCborValue& value) {
  if (value.isNull()) return {};
  QString text = value.toString();
  if (text.isNull()) text = QStringLiteral("");
  return text;
}

}  // namespace

std::expected<QByteArray, QString> StandardMethodCodec::encodeMethodCall(const MethodCall& call) {
  // The envelope itself takes one nesting level, so arguments may nest 63 deep, one less than
  // kMaxDepth.
  return StandardMessageCodec::encode(QCborArray{call.method, call.arguments});
}

std::expected<MethodCall, QString> StandardMethodCodec::decodeMethodCall(const QByteArray& message) {
  auto decoded = StandardMessageCodec::decode(message);
  if (!decoded) return std::unexpected(decoded.error());
  // toArray() gives an empty list for a value that is not a list, so it can be called before the
  // type is tested.
  const QCborArray envelope = decoded->toArray();
  if (!decoded->isArray() || envelope.size() != 2 || !envelope.at(0).isString()) {
    return std::unexpected(QStringLiteral("not a method call: %1").arg(StandardMessageCodec::shortText(*decoded)));
  }
  return MethodCall{envelope.at(0).toString(), envelope.at(1)};
}

QByteArray StandardMethodCodec::encodeResult(const MethodResult& result) {
  if (result.isNotImplemented()) return {};
  if (result.isError()) return encodeError(result.errorInfo());
  auto bytes = StandardMessageCodec::encode(QCborArray{kSuccessTag, result.value()});
  if (bytes) return *bytes;
  // The codec's reason becomes the message, so the caller learns which element was refused.
  return encodeError(
      {QString::fromLatin1(method_errors::kUnsupportedValue), bytes.error(), QCborValue(QCborValue::Null)});
}

std::expected<MethodResult, QString> StandardMethodCodec::decodeResult(const QByteArray& reply) {
  // This must come before decode(), which reads empty bytes as null and would lead to a "not a
  // method answer" failure.
  if (reply.isEmpty()) return MethodResult::notImplemented();
  auto decoded = StandardMessageCodec::decode(reply);
  if (!decoded) return std::unexpected(decoded.error());
  const QCborArray envelope = decoded->toArray();
  if (decoded->isArray() && envelope.size() == 2 && envelope.at(0) == QCborValue(kSuccessTag)) {
    return MethodResult::success(envelope.at(1));
  }
  if (decoded->isArray() && envelope.size() == 4 && envelope.at(0) == QCborValue(kErrorTag) &&
      envelope.at(1).isString() && (envelope.at(2).isString() || envelope.at(2).isNull())) {
    return MethodResult::error(envelope.at(1).toString(), messageOf(envelope.at(2)), envelope.at(3));
  }
  return std::unexpected(QStringLiteral("not a method answer: %1").arg(StandardMessageCodec::shortText(*decoded)));
}

}  // namespace embedding
