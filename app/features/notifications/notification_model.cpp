/*
 * Converts notifications to and from JSON, and gives them a debug text and a hash. The enum names
 * written by toJson are the ones fromJson compares against, so both sides must change together.
 * Reading is strict about required keys and their types but tolerant of unknown enum names.
 */
#include "app/features/notifications/notification_model.h"

namespace app {

namespace {
std::string utf8(const QString& s) { return s.toStdString(); }
// An absent text prints as "null", which looks the same as a text that really is "null".
QString text(const std::optional<QString>& s) { return s ? *s : QStringLiteral("null"); }
// A missing key and an explicit null both give none; a value that is not a string throws from get.
std::optional<QString> optionalText(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}
}  // namespace

QString notificationTypeName(NotificationType type) {
  switch (type) {
    case NotificationType::announcement:
      return QStringLiteral("announcement");
    case NotificationType::message:
      return QStringLiteral("message");
    case NotificationType::system:
      return QStringLiteral("system");
  }
  // Reached only by a value outside the enum, which gives an empty name.
  return {};
}

QString notificationCategoryName(NotificationCategory category) {
  return category == NotificationCategory::official ? QStringLiteral("official") : QStringLiteral("personal");
}

// An empty argument keeps the current flag; the other fields are copied unchanged.
NotificationModel NotificationModel::copyWith(std::optional<bool> read) const {
  NotificationModel m = *this;
  if (read) m.isRead = *read;
  return m;
}

QString NotificationModel::toString() const {
  // The multi-argument arg fills all nine places in one pass, so a "%1" inside a title or content
  // is not replaced in turn.
  return QStringLiteral(
             "NotificationModel(id: %1, title: %2, content: %3, type: NotificationType.%4, "
             "category: NotificationCategory.%5, time: %6, isRead: %7, actionText: %8, actionUrl: %9)")
      .arg(id, title, content, notificationTypeName(type), notificationCategoryName(category),
           time.toString(Qt::ISODateWithMs), isRead ? QStringLiteral("true") : QStringLiteral("false"),
           text(actionText), text(actionUrl));
}

nlohmann::json NotificationModel::toJson() const {
  nlohmann::json j{{"id", utf8(id)},
                   {"title", utf8(title)},
                   {"content", utf8(content)},
                   {"type", utf8(notificationTypeName(type))},
                   {"category", utf8(notificationCategoryName(category))},
                   {"time", utf8(time.toString(Qt::ISODateWithMs))},
                   {"isRead", isRead}};
  // Both branches are wrapped as json because the conditional needs one common type. The key is
  // written even without a value, as null.
  j["actionText"] = actionText ? nlohmann::json(utf8(*actionText)) : nlohmann::json(nullptr);
  j["actionUrl"] = actionUrl ? nlohmann::json(utf8(*actionUrl)) : nlohmann::json(nullptr);
  return j;
}

NotificationModel NotificationModel::fromJson(const nlohmann::json& j) {
  NotificationModel m;
  // at throws when the key is missing and get throws when the type is wrong, so a bad entry yields
  // an exception and no half-filled model.
  m.id = QString::fromStdString(j.at("id").get<std::string>());
  m.title = QString::fromStdString(j.at("title").get<std::string>());
  m.content = QString::fromStdString(j.at("content").get<std::string>());
  const auto type = QString::fromStdString(j.at("type").get<std::string>());
  // A name that is neither "message" nor "system" becomes an announcement.
  m.type = type == QLatin1String("message")  ? NotificationType::message
           : type == QLatin1String("system") ? NotificationType::system
                                             : NotificationType::announcement;
  m.category = j.at("category").get<std::string>() == "personal" ? NotificationCategory::personal
                                                                 : NotificationCategory::official;
  // Text that does not parse gives an invalid QDateTime and does not throw.
  m.time = QDateTime::fromString(QString::fromStdString(j.at("time").get<std::string>()), Qt::ISODateWithMs);
  m.isRead = j.at("isRead").get<bool>();
  m.actionText = optionalText(j, "actionText");
  m.actionUrl = optionalText(j, "actionUrl");
  return m;
}

size_t qHash(const NotificationModel& m, size_t seed) {
  // Hashes the same fields that equality compares. The has_value flags keep an absent action apart
  // from an empty one, which value_or alone would turn into the same input.
  return qHashMulti(seed, m.id, m.title, m.content, static_cast<int>(m.type), static_cast<int>(m.category), m.time,
                    m.isRead, m.actionText.value_or(QString()), m.actionText.has_value(),
                    m.actionUrl.value_or(QString()), m.actionUrl.has_value());
}

}  // namespace app
