#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/features/auth/model/auth_type.h"

namespace app {

// The signed-in user as the app keeps it ("auth_user" holds its JSON).
struct User {
  QString id;
  QString account;  // as typed at log-in; "guest" for a guest
  AuthType type = AuthType::phone;
  std::optional<QString> nickname;
  std::optional<QString> avatar;
  std::optional<QDateTime> lastLogin;  // local time of the last log-in here
  std::optional<QString> tel;
  std::optional<QString> email;
  std::optional<qint64> todayCheckinBonus;  // 0: today's check-in is done
  std::optional<qint64> vipLevel;
  std::optional<QString> vipExpireAt;  // "forever", a local ISO-8601 text or the server's text

  // Fields to replace: an unset member keeps the value; an optional field is
  // cleared with an empty inner optional (`.nickname = std::optional<QString>()`).
  struct Changes {
    std::optional<QString> id = std::nullopt;
    std::optional<QString> account = std::nullopt;
    std::optional<AuthType> type = std::nullopt;
    std::optional<std::optional<QString>> nickname = std::nullopt;
    std::optional<std::optional<QString>> avatar = std::nullopt;
    std::optional<std::optional<QDateTime>> lastLogin = std::nullopt;
    std::optional<std::optional<QString>> tel = std::nullopt;
    std::optional<std::optional<QString>> email = std::nullopt;
    std::optional<std::optional<qint64>> todayCheckinBonus = std::nullopt;
    std::optional<std::optional<qint64>> vipLevel = std::nullopt;
    std::optional<std::optional<QString>> vipExpireAt = std::nullopt;
  };
  User copyWith(const Changes& changes) const;

  bool operator==(const User&) const = default;
  QString toString() const;

  // All eleven keys in their fixed order; absent fields as null.
  nlohmann::ordered_json toJson() const;
  QString toJsonText() const;
  // The stored form only; throws ArgumentError when it does not fit.
  static User fromJson(const nlohmann::json& json);
  // A text that must hold a JSON object of the stored form.
  static User fromJsonText(const QString& text);
};

size_t qHash(const User& user, size_t seed = 0);

// ISO-8601 local date-time without zone, with milliseconds.
QString localIsoText(const QDateTime& time);

}  // namespace app
