/*
 * Converts a plan between JSON and its struct, reading each field through a small typed reader
 * that throws when the JSON type is not the wanted one. A missing member and a null are made the
 * same by member(), so required fields fail on both and optional ones turn both into nullopt.
 * Writing puts null for each nullopt, which fromJson() accepts again.
 */
#include "app/features/subscription/models/vip_type.h"

#include <QHash>
#include <QStringList>
#include <cstdint>

#include "runtime/checked_numbers.h"
#include "runtime/error_text.h"

namespace app {

namespace {

QString typeName(const nlohmann::json& value) {
  if (value.is_null()) return QStringLiteral("null");
  return QString::fromUtf8(value.type_name());
}

[[noreturn]] void typeError(const char* key, const char* wanted, const nlohmann::json& value) {
  throw rt::Error(QStringLiteral("VipType: \"%1\" must be %2, got %3")
                      .arg(QString::fromUtf8(key), QString::fromUtf8(wanted), typeName(value)));
}

// The reference points into json or at one static null, so the result must not outlive json.
const nlohmann::json& member(const nlohmann::json& json, const char* key) {
  static const nlohmann::json kNull;
  const auto it = json.find(key);
  return it == json.end() ? kNull : *it;
}

std::int64_t integer(const nlohmann::json& json, const char* key) {
  const auto& v = member(json, key);
  // nlohmann's is_number_integer() is true for unsigned values too, so they are taken first and
  // range checked: 2^63 would not fit an int64 and goes to the error at the end instead.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) return v.get<std::int64_t>();
  } else if (v.is_number_integer()) {
    return v.get<std::int64_t>();
  }
  // A float that truncateToInt64() gives no answer for also ends in the error below.
  if (v.is_number_float()) {
    // 100.0 is 100; truncated toward zero like any other number.
    if (const auto n = rt::checked::truncateToInt64(v.get<double>())) return *n;
  }
  typeError(key, "a number", v);
}

QString text(const nlohmann::json& json, const char* key) {
  const auto& v = member(json, key);
  if (!v.is_string()) typeError(key, "a text", v);
  return QString::fromStdString(v.get<std::string>());
}

// An empty text is still a value: "desc": "" gives an optional holding an empty string, not
// nullopt.
std::optional<QString> optionalText(const nlohmann::json& json, const char* key) {
  const auto& v = member(json, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) typeError(key, "a text or null", v);
  return QString::fromStdString(v.get<std::string>());
}

nlohmann::json orNull(const std::optional<QString>& t) {
  return t ? nlohmann::json(t->toStdString()) : nlohmann::json();
}

QString field(const std::optional<QString>& t) { return t ? *t : QStringLiteral("null"); }

}  // namespace

QString toString(VipGroup group) {
  switch (group) {
    case VipGroup::vip:
      return QStringLiteral("VipGroup.vip");
    case VipGroup::svip:
      return QStringLiteral("VipGroup.svip");
    case VipGroup::unknown:
      break;
  }
  return QStringLiteral("VipGroup.unknown");
}

VipGroup VipType::group() const {
  if (groupId == 100) return VipGroup::vip;
  if (groupId == 200) return VipGroup::svip;
  return VipGroup::unknown;
}

VipType VipType::fromJson(const nlohmann::json& json) {
  // Checked first, because find() on an array or a text finds nothing and the error would then
  // blame "id" for being null.
  if (!json.is_object()) throw rt::Error(QStringLiteral("VipType: expected an object, got ") + typeName(json));
  VipType t;
  // The first bad member throws and ends the reading, so {"id": 1} is reported as a null "name".
  t.id = integer(json, "id");
  t.name = text(json, "name");
  t.description = optionalText(json, "desc");
  t.price = text(json, "price");
  t.breakPrice = optionalText(json, "break_price");
  t.offPrice = optionalText(json, "off_price");
  t.avgPrice = optionalText(json, "avg_price");
  t.groupId = integer(json, "group_id");
  return t;
}

nlohmann::json VipType::toJson() const {
  return {{"id", id},
          {"name", name.toStdString()},
          {"desc", orNull(description)},
          {"price", price.toStdString()},
          {"break_price", orNull(breakPrice)},
          {"off_price", orNull(offPrice)},
          {"avg_price", orNull(avgPrice)},
          {"group_id", groupId}};
}

QString VipType::toString() const {
  // The arg() taking all texts at once fills the places in a single pass, so a plan name
  // containing "%3" is not itself replaced.
  return QStringLiteral(
             "VipType(id: %1, name: %2, description: %3, price: %4, breakPrice: %5, offPrice: %6, avgPrice: %7, "
             "groupId: %8)")
      .arg(QString::number(id), name, field(description), price, field(breakPrice), field(offPrice), field(avgPrice),
           QString::number(groupId));
}

// Equality keeps nullopt and an empty text apart, so has_value() is mixed in beside each value;
// with value_or() alone the two would hash alike. A field added to VipType belongs here too, while
// nothing that == ignores may be hashed.
std::size_t qHash(const VipType& p, std::size_t seed) {
  return qHashMulti(seed, p.id, p.name, p.description.value_or(QString()), p.description.has_value(), p.price,
                    p.breakPrice.value_or(QString()), p.breakPrice.has_value(), p.offPrice.value_or(QString()),
                    p.offPrice.has_value(), p.avgPrice.value_or(QString()), p.avgPrice.has_value(), p.groupId);
}

}  // namespace app
