#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

enum class BulletinType { normal, vipRenewal };

// One notice of the server, or the app's own membership reminder.
struct BulletinItem {
  QString title;
  QString content;
  std::optional<QDateTime> publishTime;
  BulletinType type = BulletinType::normal;

  bool operator==(const BulletinItem&) const = default;

  static BulletinItem fromJson(const nlohmann::json& object);
};

// An ISO-8601 date and time whose date and time may be split by a blank
// ("2024-05-01 08:30:00"); no zone means local time.
std::optional<QDateTime> parseIsoDateTime(const QString& text);

}  // namespace app
