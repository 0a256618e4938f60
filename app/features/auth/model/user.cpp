/*
 * Copies, prints, stores and hashes the user record. The reading helpers share member(), which
 * makes a missing key and a JSON null the same thing, and they throw ArgumentError for a value
 * that does not fit. fromJson assembles a local User from them, so a throw never leaves a
 * half-read one behind. toJson and fromJson must agree on key names, since stored text written by
 * one is read by the other.
 */
#include "app/features/auth/model/user.h"

#include <QHashFunctions>
#include <cmath>
#include <limits>

#include "app/core/network/json_fields.h"
#include "app/features/auth/model/argument_error.h"
#include "runtime/json_reader.h"

namespace app {

namespace {

using nlohmann::json;

QString optionalText(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }
QString optionalNumber(const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

// For an optional field T is itself an optional, so a change can be present and still empty: that
// clears the field, while an absent change leaves it.
template <class T>
void apply(T& field, const std::optional<T>& change) {
  if (change) field = *change;
}

json textOrNull(const std::optional<QString>& v) { return v ? json(v->toStdString()) : json(nullptr); }
json numberOrNull(const std::optional<qint64>& v) { return v ? json(*v) : json(nullptr); }

// The pointer refers into the given object and is valid only while that object lives unchanged.
const json* member(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// An empty text passes; only a missing, null or non-text value is refused.
QString requiredText(const json& object, const char* key) {
  const auto* v = member(object, key);
  if (!v || !v->is_string()) throw ArgumentError(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
  return QString::fromStdString(v->get<std::string>());
}

std::optional<QString> optionalTextMember(const json& object, const char* key) {
  const auto* v = member(object, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw ArgumentError(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
  return QString::fromStdString(v->get<std::string>());
}

// A real number loses its fraction towards zero: 3.9 gives 3 and -3.9 gives -3. A number written
// as text is refused here, although _asInt accepts it in server answers.
std::optional<qint64> optionalIntegerMember(const json& object, const char* key) {
  const auto* v = member(object, key);
  if (!v) return std::nullopt;
  if (v->is_number_integer()) return v->get<qint64>();
  if (v->is_number_unsigned() || v->is_number_float()) {
    const double d = std::trunc(v->get<double>());
    // Casting a double outside the range of qint64 is undefined, so the limits sit just inside its
    // roughly 9.223e18. NaN fails both comparisons and ends in the throw below.
    if (d >= -9.2e18 && d <= 9.2e18) return static_cast<qint64>(d);
  }
  throw ArgumentError(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
}

// The type has no default when read: a missing or null value and an unknown one both throw, each
// with its own message. A value that is not text, such as 1, is turned into text only to be quoted
// in that message.
AuthType typeMember(const json& object) {
  const QString supported = QStringLiteral("phone, email");
  const auto* v = member(object, "type");
  if (!v) throw ArgumentError(QStringLiteral("A value must be provided. Supported values: ") + supported);
  const QString text = json_fields::textOf(*v);
  if (auto type = v->is_string() ? authTypeFromJsonText(text) : std::nullopt) return *type;
  throw ArgumentError(QLatin1Char('`') + text + QStringLiteral("` is not one of the supported values: ") + supported);
}

std::optional<QDateTime> dateTimeMember(const json& object, const char* key) {
  const auto text = optionalTextMember(object, key);
  if (!text) return std::nullopt;
  QString iso = *text;
  // Both separators are accepted: "2024-01-02 03:04:05.678" is parsed as
  // "2024-01-02T03:04:05.678". The error below quotes the text as it was stored.
  iso.replace(QLatin1Char(' '), QLatin1Char('T'));
  const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
  if (!t.isValid()) throw ArgumentError(QStringLiteral("Invalid date format: ") + *text);
  return t;
}

}  // namespace

// The conversion to local time has to come first because the format drops the zone. dateTimeMember
// reads a text without zone as local time again, so the value survives the round trip while the
// machine's time zone stays the same.
QString localIsoText(const QDateTime& time) {
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

User User::copyWith(const Changes& c) const {
  User u = *this;
  apply(u.id, c.id);
  apply(u.account, c.account);
  apply(u.type, c.type);
  apply(u.nickname, c.nickname);
  apply(u.avatar, c.avatar);
  apply(u.lastLogin, c.lastLogin);
  apply(u.tel, c.tel);
  apply(u.email, c.email);
  apply(u.todayCheckinBonus, c.todayCheckinBonus);
  apply(u.vipLevel, c.vipLevel);
  apply(u.vipExpireAt, c.vipExpireAt);
  return u;
}

QString User::toString() const {
  const QString login =
      lastLogin ? lastLogin->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QStringLiteral("null");
  return QStringLiteral("User(id: ") + id + QStringLiteral(", account: ") + account + QStringLiteral(", type: ") +
         app::toString(type) + QStringLiteral(", nickname: ") + optionalText(nickname) + QStringLiteral(", avatar: ") +
         optionalText(avatar) + QStringLiteral(", lastLogin: ") + login + QStringLiteral(", tel: ") +
         optionalText(tel) + QStringLiteral(", email: ") + optionalText(email) +
         QStringLiteral(", todayCheckinBonus: ") + optionalNumber(todayCheckinBonus) + QStringLiteral(", vipLevel: ") +
         optionalNumber(vipLevel) + QStringLiteral(", vipExpireAt: ") + optionalText(vipExpireAt) + QLatin1Char(')');
}

// The last three keys use underscores, unlike the members they hold; fromJson looks for exactly
// these spellings.
nlohmann::ordered_json User::toJson() const {
  nlohmann::ordered_json j;
  j["id"] = id.toStdString();
  j["account"] = account.toStdString();
  j["type"] = authTypeJsonText(type).toStdString();
  j["nickname"] = textOrNull(nickname);
  j["avatar"] = textOrNull(avatar);
  j["lastLogin"] = lastLogin ? json(localIsoText(*lastLogin).toStdString()) : json(nullptr);
  j["tel"] = textOrNull(tel);
  j["email"] = textOrNull(email);
  j["today_checkin_bonus"] = numberOrNull(todayCheckinBonus);
  j["vip_level"] = numberOrNull(vipLevel);
  j["vip_expire_at"] = textOrNull(vipExpireAt);
  return j;
}

QString User::toJsonText() const { return QString::fromStdString(toJson().dump()); }

// Only id, account and type are required. Keys not named here are ignored, and a missing optional
// key leaves its field empty.
User User::fromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw ArgumentError(QStringLiteral("a user must be a JSON object"));
  User u;
  u.id = requiredText(j, "id");
  u.account = requiredText(j, "account");
  u.type = typeMember(j);
  u.nickname = optionalTextMember(j, "nickname");
  u.avatar = optionalTextMember(j, "avatar");
  u.lastLogin = dateTimeMember(j, "lastLogin");
  u.tel = optionalTextMember(j, "tel");
  u.email = optionalTextMember(j, "email");
  u.todayCheckinBonus = optionalIntegerMember(j, "today_checkin_bonus");
  u.vipLevel = optionalIntegerMember(j, "vip_level");
  u.vipExpireAt = optionalTextMember(j, "vip_expire_at");
  return u;
}

User User::fromJsonText(const QString& text) {
  const auto j = rt::json_reader::parseOrDiscarded(text.toStdString());
  // Text that is not JSON and JSON of another kind, such as a list, give the same error.
  if (j.is_discarded() || !j.is_object()) throw ArgumentError(QStringLiteral("a user must be a JSON object"));
  return fromJson(j);
}

// An absent text hashes like an empty one and an absent number like -1. Such users may collide,
// which is harmless because operator== still tells them apart. The log-in time goes in as an
// instant, matching how QDateTime compares.
size_t qHash(const User& u, size_t seed) {
  return qHashMulti(seed, u.id, u.account, static_cast<int>(u.type), u.nickname.value_or(QString()),
                    u.avatar.value_or(QString()), u.lastLogin ? u.lastLogin->toMSecsSinceEpoch() : -1,
                    u.tel.value_or(QString()), u.email.value_or(QString()), u.todayCheckinBonus.value_or(-1),
                    u.vipLevel.value_or(-1), u.vipExpireAt.value_or(QString()));
}

}  // namespace app
