/*
 * Turns CBOR values into bytes and back, and refuses what a channel does not carry. Both
 * directions apply the same two checks in the same order: an iterative depth test, then a
 * recursive walk that names the first offending element and its place. Encoding checks before it
 * writes, while decoding parses first and also rejects broken or trailing bytes. Failures come
 * back as text in the unexpected side of the result.
 */
#include "embedding/standard_message_codec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <utility>
#include <vector>

namespace embedding {

namespace {

QString kindName(const QCborValue& value) {
  switch (value.type()) {
    case QCborValue::Undefined:
      return QStringLiteral("undefined");
    case QCborValue::Invalid:
      return QStringLiteral("invalid");
    case QCborValue::SimpleType:
      return QStringLiteral("simple value");
    default:
      break;
  }
  // isTag() also holds for Qt's extended types such as date-times and URLs, so these are named by
  // their tag number too.
  if (value.isTag()) return QStringLiteral("tag %1").arg(static_cast<quint64>(value.tag()));
  return QStringLiteral("type %1").arg(static_cast<int>(value.type()));
}

QString reasonAt(const QCborValue& value, int depth);

// Without recursing: this runs before any walk of the value.
bool nestsTooDeeply(const QCborValue& value) {
  // The root counts as depth 1 and only containers are tested: with a limit of 64, 64 nested lists
  // pass and a 65th is refused, even when it is empty.
  std::vector<std::pair<QCborValue, int>> pending{{value, 1}};
  while (!pending.empty()) {
    auto [v, depth] = std::move(pending.back());
    pending.pop_back();
    if (!v.isArray() && !v.isMap()) continue;
    if (depth > StandardMessageCodec::kMaxDepth) return true;
    if (v.isArray()) {
      for (const auto& item : v.toArray()) pending.emplace_back(item, depth + 1);
    } else {
      const QCborMap map = v.toMap();
      for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // CBOR lets a list or map be a map key, so keys add depth just as values do.
        pending.emplace_back(it.key(), depth + 1);
        pending.emplace_back(it.value(), depth + 1);
      }
    }
  }
  return false;
}

}  // namespace

QString StandardMessageCodec::unsupportedReason(const QCborValue& value) { return reasonAt(value, 1); }

QString StandardMessageCodec::shortText(const QCborValue& value) {
  constexpr qsizetype kMax = 200;
  const QString text = value.toDiagnosticNotation();
  return text.size() <= kMax ? text : text.left(kMax) + QStringLiteral("…");
}

namespace {

QString reasonAt(const QCborValue& value, int depth) {
  if ((value.isArray() || value.isMap()) && depth > StandardMessageCodec::kMaxDepth)
    return QStringLiteral("nested too deeply");
  switch (value.type()) {
    case QCborValue::Null:
    case QCborValue::False:
    case QCborValue::True:
    case QCborValue::Integer:
    case QCborValue::Double:
    case QCborValue::String:
    case QCborValue::ByteArray:
      return {};
    case QCborValue::Array: {
      const QCborArray list = value.toArray();
      for (qsizetype i = 0; i < list.size(); ++i) {
        QString inner = reasonAt(list.at(i), depth + 1);
        // Each level puts its own step in front on the way back up: an undefined under key "a" of
        // the map at list index 2 reads as [2]: {"a"}: unsupported value (undefined).
        if (!inner.isEmpty()) return QStringLiteral("[%1]: %2").arg(i).arg(inner);
      }
      return {};
    }
    case QCborValue::Map: {
      const QCborMap map = value.toMap();
      for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        QString inner = reasonAt(it.key(), depth + 1);
        if (!inner.isEmpty()) return QStringLiteral("map key: %1").arg(inner);
        inner = reasonAt(it.value(), depth + 1);
        if (!inner.isEmpty()) return QStringLiteral("{%1}: %2").arg(StandardMessageCodec::shortText(it.key()), inner);
      }
      return {};
    }
    default:
      return QStringLiteral("unsupported value (%1)").arg(kindName(value));
  }
}

}  // namespace

std::expected<QByteArray, QString> StandardMessageCodec::encode(const QCborValue& value) {
  if (nestsTooDeeply(value)) return std::unexpected(QStringLiteral("value nested too deeply"));
  if (QString reason = unsupportedReason(value); !reason.isEmpty()) return std::unexpected(reason);
  // Only a null at the top takes the empty form; a null inside a list or map is written as
  // ordinary CBOR.
  if (value.isNull()) return QByteArray();
  return value.toCbor();
}

std::expected<QCborValue, QString> StandardMessageCodec::decode(const QByteArray& message) {
  if (message.isEmpty()) return QCborValue(nullptr);
  QCborStreamReader reader(message);
  QCborValue value = QCborValue::fromCbor(reader);
  if (reader.lastError() != QCborError::NoError) {
    return std::unexpected(
        QStringLiteral("malformed CBOR at byte %1: %2").arg(reader.currentOffset()).arg(reader.lastError().toString()));
  }
  // fromCbor() stops after one complete item, so further bytes would go unnoticed: for 01 02 it
  // reads the value 1, the offset is 1 of 2, and one byte is reported as left.
  if (reader.currentOffset() != message.size()) {
    return std::unexpected(
        QStringLiteral("%1 bytes left after the value").arg(message.size() - reader.currentOffset()));
  }
  if (nestsTooDeeply(value)) return std::unexpected(QStringLiteral("message nested too deeply"));
  if (QString reason = unsupportedReason(value); !reason.isEmpty()) return std::unexpected(reason);
  return value;
}

}  // namespace embedding
