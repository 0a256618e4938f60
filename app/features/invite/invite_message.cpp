/*
 * Reads a message of the invite page by reducing its argument to text, then comparing that with
 * one exact command and one command prefix. Text that matches neither gives a message that asks
 * for nothing.
 */
#include "app/features/invite/invite_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace app {

namespace {

QString textForm(const QVariant& argument) {
  const QJsonValue value = QJsonValue::fromVariant(argument);
  switch (value.type()) {
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      return {};
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
      return QString::number(value.toDouble());
    case QJsonValue::Array:
      return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
      return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  }
  return {};
}

// Measures in UTF-8 bytes, not in QString units. With 4095 bytes taken, a following two-byte
// character would make 4097, so the cut comes before it.
QString capped(const QString& text) {
  if (text.toUtf8().size() <= InviteMessage::kClipboardLimitBytes) return text;
  QString out;
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is taken as one step, since half of it is not a valid character.
    const qsizetype step = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const qsizetype size = text.mid(i, step).toUtf8().size();
    if (bytes + size > InviteMessage::kClipboardLimitBytes) break;
    out += text.mid(i, step);
    bytes += size;
    i += step;
  }
  return out;
}

}  // namespace

InviteMessage InviteMessage::parse(const QVariant& argument) {
  static const QString kCopy = QStringLiteral("copyToClipboard_");
  const QString text = textForm(argument);
  InviteMessage message;
  message.refreshUserInfo = text == QLatin1String("refreshUserInfo");
  // The bare prefix gives an empty text rather than none, so it still counts as a clipboard
  // request.
  if (text.startsWith(kCopy)) message.clipboardText = capped(text.mid(kCopy.size()));
  return message;
}

}  // namespace app
