#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QString>
#include <expected>

namespace embedding {

// The standard codec of the method channels: CBOR through QCborValue. It
// carries null, bools, integers (64-bit), doubles, text, bytes, lists and maps;
// everything else (tags, undefined, simple values) is refused on both sides so
// that no value changes its kind on the way.
class StandardMessageCodec {
 public:
  // An empty message stands for null, as an empty reply does on the wire.
  static std::expected<QByteArray, QString> encode(const QCborValue& value);
  static std::expected<QCborValue, QString> decode(const QByteArray& message);

  // Why `value` cannot cross a channel, or empty when it can.
  static QString unsupportedReason(const QCborValue& value);

  // Lists and maps nest at most this deep on a channel: no real call comes
  // near it, and every walk of a value (checks, text forms) stays shallow.
  static constexpr int kMaxDepth = 64;

  // The diagnostic text of a value for an error message, cut to a prefix.
  static QString shortText(const QCborValue& value);
};

}  // namespace embedding
