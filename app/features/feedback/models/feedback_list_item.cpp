/*
 * Converts a feedback entry from and to JSON and splits its picture field into addresses. fromJson
 * goes through small typed readers that either return a value or throw an error naming the key, so
 * an item is returned only when all its fields fit. Optional texts treat a missing key and a JSON
 * null alike, and toJson writes null for both.
 */
#include "app/features/feedback/models/feedback_list_item.h"

#include <cmath>

#include "app/core/network/json_fields.h"
#include "runtime/error_text.h"
#include "runtime/json_reader.h"

namespace app {

namespace {

// Marked noreturn because the readers use the member pointer right after a failed check has called
// this; returning would let them dereference null.
[[noreturn]] void typeError(const char* key, const char* expected) {
  throw rt::Error(QStringLiteral("feedback item: \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

const nlohmann::json* member(const nlohmann::json& o, const char* key) {
  const auto it = o.find(key);
  // Points into the given object, so it is valid only while that object lives and is not changed.
  return it == o.end() ? nullptr : &*it;
}

// A number truncated towards zero; anything else (or a number no integer
// can hold) is a type error.
qint64 integer(const nlohmann::json& o, const char* key) {
  const auto* v = member(o, key);
  if (!v || !v->is_number()) typeError(key, "a number");
  if (v->is_number_integer()) {
    // Large positive numbers are held as unsigned. Without this check a value above INT64_MAX,
    // such as 9223372036854775808, would turn negative in the conversion.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) typeError(key, "an integer");
    return v->get<qint64>();
  }
  // A fraction is cut, not rounded: 3.9 becomes 3 and -3.9 becomes -3.
  const double d = std::trunc(v->get<double>());
  // The bounds lie just inside the 64-bit limit of about 9.223e18, because converting a double
  // outside that range is undefined. Writing the test in negated form also rejects NaN, for which
  // both comparisons are false.
  if (!(d >= -9.2e18 && d <= 9.2e18)) typeError(key, "an integer");
  return static_cast<qint64>(d);
}

QString text(const nlohmann::json& o, const char* key) {
  const auto* v = member(o, key);
  if (!v || !v->is_string()) typeError(key, "a text");
  return QString::fromStdString(v->get<std::string>());
}

std::optional<QString> optionalText(const nlohmann::json& o, const char* key) {
  const auto* v = member(o, key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) typeError(key, "a text");
  return QString::fromStdString(v->get<std::string>());
}

QString orNull(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }

nlohmann::ordered_json orJsonNull(const std::optional<QString>& v) {
  return v ? nlohmann::ordered_json(v->toStdString()) : nlohmann::ordered_json(nullptr);
}

}  // namespace

FeedbackListItem FeedbackListItem::fromJson(const nlohmann::json& o) {
  if (!o.is_object()) throw rt::Error(QStringLiteral("feedback item is not an object"));
  FeedbackListItem item;
  item.id = integer(o, "id");
  item.userId = integer(o, "user_id");
  item.type = text(o, "type");
  item.content = text(o, "content");
  item.imgUrl = optionalText(o, "img_url");
  const qint64 status = integer(o, "status");
  // The status is read as 64 bits and checked before narrowing; otherwise 4294967298 would
  // typically wrap to 2 and pass for an answered entry.
  if (status < INT_MIN || status > INT_MAX) typeError("status", "an integer");
  item.status = static_cast<int>(status);
  item.reply = optionalText(o, "reply");
  item.createdAt = text(o, "created_at");
  item.updatedAt = text(o, "updated_at");
  return item;
}

nlohmann::ordered_json FeedbackListItem::toJson() const {
  nlohmann::ordered_json o;
  o["id"] = id;
  o["user_id"] = userId;
  o["type"] = type.toStdString();
  o["content"] = content.toStdString();
  o["img_url"] = orJsonNull(imgUrl);
  o["status"] = status;
  o["reply"] = orJsonNull(reply);
  o["created_at"] = createdAt.toStdString();
  o["updated_at"] = updatedAt.toStdString();
  return o;
}

QString FeedbackListItem::toString() const {
  return QStringLiteral(
             "FeedbackListItem(id: %1, userId: %2, type: %3, content: %4, imgUrl: %5, status: %6, "
             "reply: %7, createdAt: %8, updatedAt: %9)")
      .arg(QString::number(id), QString::number(userId), type, content, orNull(imgUrl), QString::number(status),
           orNull(reply), createdAt, updatedAt);
}

size_t qHash(const FeedbackListItem& i, size_t seed) {
  // Whether an optional is set is hashed besides its text, because equality tells a missing text
  // from an empty one while value_or makes them look the same.
  return qHashMulti(seed, i.id, i.userId, i.type, i.content, i.imgUrl.value_or(QString()), i.imgUrl.has_value(),
                    i.status, i.reply.value_or(QString()), i.reply.has_value(), i.createdAt, i.updatedAt);
}

QStringList _parseUrls(const QString& imgUrl) {
  const QString trimmed = imgUrl.trimmed();
  // The untrimmed text is returned when it is no list, so a single address keeps its surrounding
  // spaces.
  if (!trimmed.startsWith(QLatin1Char('['))) return {imgUrl};
  const auto decoded = rt::json_reader::tryParse(trimmed.toStdString());
  if (!decoded || !decoded->is_array()) return {imgUrl};
  QStringList out;
  for (const auto& e : *decoded) {
    // Nulls and empty texts are dropped, so a list holding only nulls gives no addresses rather
    // than falling back to the raw text.
    if (e.is_null()) continue;
    const QString t = json_fields::textOf(e);
    if (!t.isEmpty()) out.append(t);
  }
  return out;
}

}  // namespace app
