/*
 * Defines the notification value shared by the list, the unread count and the page's tabs. Copies
 * are independent, and a changed flag comes from copyWith.
 */
#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

enum class NotificationType { announcement, message, system };
enum class NotificationCategory { official, personal };

QString notificationTypeName(NotificationType type);
QString notificationCategoryName(NotificationCategory category);

// The built-in entries initialise this aggregate by position, so reordering fields changes what
// they mean.
struct NotificationModel {
  QString id;
  QString title;
  QString content;
  NotificationType type = NotificationType::announcement;
  NotificationCategory category = NotificationCategory::official;
  QDateTime time;
  bool isRead = false;
  std::optional<QString> actionText;
  std::optional<QString> actionUrl;

  // Compares every field, so a changed isRead alone makes two notifications differ.
  bool operator==(const NotificationModel&) const = default;

  NotificationModel copyWith(std::optional<bool> isRead) const;
  QString toString() const;
  nlohmann::json toJson() const;
  static NotificationModel fromJson(const nlohmann::json& json);
};

size_t qHash(const NotificationModel& m, size_t seed = 0);

}  // namespace app
