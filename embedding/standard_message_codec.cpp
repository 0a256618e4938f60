#include "embedding/standard_message_codec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>

namespace embedding {

namespace {

QString kindName(const QCborValue& value) {
  switch (value.type()) {
    case QCborValue::Undefined: return QStringLiteral("undefined");
    case QCborValue::Invalid: return QStringLiteral("invalid");
    case QCborValue::SimpleType: return QStringLiteral("simple value");
    default: break;
  }
  if (value.isTag()) return QStringLiteral("tag %1").arg(static_cast<quint64>(value.tag()));
  return QStringLiteral("type %1").arg(static_cast<int>(value.type()));
}

}  // namespace

QString StandardMessageCodec::unsupportedReason(const QCborValue& value) {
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
        QString inner = unsupportedReason(list.at(i));
        if (!inner.isEmpty()) return QStringLiteral("[%1]: %2").arg(i).arg(inner);
      }
      return {};
    }
    case QCborValue::Map: {
      const QCborMap map = value.toMap();
      for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        QString inner = unsupportedReason(it.key());
        if (!inner.isEmpty()) return QStringLiteral("map key: %1").arg(inner);
        inner = unsupportedReason(it.value());
        if (!inner.isEmpty()) return QStringLiteral("{%1}: %2").arg(it.key().toDiagnosticNotation(), inner);
      }
      return {};
    }
    default:
      return QStringLiteral("unsupported value (%1)").arg(kindName(value));
  }
}

std::expected<QByteArray, QString> StandardMessageCodec::encode(const QCborValue& value) {
  if (QString reason = unsupportedReason(value); !reason.isEmpty()) return std::unexpected(reason);
  if (value.isNull()) return QByteArray();
  return value.toCbor();
}

std::expected<QCborValue, QString> StandardMessageCodec::decode(const QByteArray& message) {
  if (message.isEmpty()) return QCborValue(nullptr);
  QCborStreamReader reader(message);
  QCborValue value = QCborValue::fromCbor(reader);
  if (reader.lastError() != QCborError::NoError) {
    return std::unexpected(QStringLiteral("malformed CBOR at byte %1: %2")
                               .arg(reader.currentOffset())
                               .arg(reader.lastError().toString()));
  }
  if (reader.currentOffset() != message.size()) {
    return std::unexpected(QStringLiteral("%1 bytes left after the value").arg(message.size() - reader.currentOffset()));
  }
  if (QString reason = unsupportedReason(value); !reason.isEmpty()) return std::unexpected(reason);
  return value;
}

}  // namespace embedding
