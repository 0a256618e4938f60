/*
 * Builds regions from a fixed automatic entry, a server list element or a saved record, and writes
 * the saved record. Server elements are read leniently, with defaults for unreadable members,
 * while a saved record is refused as a whole when its uid, country code or country name is not a
 * text. The uid made for a server element carries a prefix for its list, and savedAutoFlag relies
 * on such prefixes to tell listed regions from the automatic one.
 */
#include "app/features/nodes/region/region.h"

#include "app/core/network/json_fields.h"
#include "runtime/json_reader.h"

namespace app {

namespace {

using json_fields::integer;
using json_fields::text;

nlohmann::ordered_json optionalJson(const std::optional<QString>& v) {
  return v ? nlohmann::ordered_json(v->toStdString()) : nlohmann::ordered_json(nullptr);
}

// A member that must be a text when present (saved records).
bool strictText(const nlohmann::json& object, const char* key, const char* alternative, QString* out) {
  const auto* v = json_fields::first(object, {key, alternative});
  if (!v) {
    // An absent member is no failure: the field becomes empty and the record stays usable.
    out->clear();
    return true;
  }
  if (!v->is_string()) return false;
  *out = QString::fromStdString(v->get<std::string>());
  return true;
}

// A list of integers or integer texts (unreadable ones count as -1);
// negatives dropped; anything but a list gives the empty list.
std::vector<int> groupsOf(const nlohmann::json* value) {
  std::vector<int> out;
  if (!value || !value->is_array()) return out;
  for (const auto& item : *value) {
    const auto n = integer(item).value_or(-1);
    // The upper bound protects the cast to int: 3000000000 is dropped, not wrapped to another
    // group number.
    if (n >= 0 && n <= INT32_MAX) out.push_back(static_cast<int>(n));
  }
  return out;
}

std::optional<QString> textOfEither(const nlohmann::json& object, const char* key, const char* alternative) {
  if (text(object, key)) return text(object, key);
  return text(object, alternative);
}

}  // namespace

Region Region::automatic() {
  Region r;
  // This uid has neither the "free_" nor the "all_" prefix, so savedAutoFlag returns true for this
  // region.
  r.uid = QString::fromLatin1(kAutoUid);
  r.countryName = QStringLiteral("自动匹配最优线路");
  r.isAutoSelected = true;
  return r;
}

Region Region::fromServer(const nlohmann::json& e, RegionSource source) {
  Region r;
  auto id = e.find("id");
  r.id = id != e.end() ? integer(*id).value_or(0) : 0;
  // The id must be read first, as it is part of the uid. Elements without a readable id get 0 and
  // so share one uid within a list.
  r.uid = uidPrefix(source) + QString::number(r.id);
  r.isoCode = text(e, "iso_code").value_or(QString());
  r.countryName = text(e, "country_name").value_or(QString());
  r.icon = text(e, "icon");
  r.iconUrl = text(e, "icon_url");
  if (const auto* d = json_fields::first(e, {"level_desc", "level_desc"})) r.levelDesc = LevelDesc::fromJson(*d);
  // An unreadable sort stays absent instead of becoming 0, so it can be told from a real 0 and is
  // saved as null.
  if (auto s = e.find("sort"); s != e.end()) r.sort = integer(*s);
  // Only the value 1 turns this on; 2 gives false.
  if (auto a = e.find("auto_choose"); a != e.end()) r.autoChoose = integer(*a).value_or(0) == 1;
  auto sel = e.find("is_auto_selected");
  // Only a JSON true counts; the number 1 or the text "true" leaves the flag false.
  r.isAutoSelected = sel != e.end() && sel->is_boolean() && sel->get<bool>();
  r.createdAt = text(e, "created_at");
  r.updatedAt = text(e, "updated_at");
  auto g = e.find("groups");
  r.groups = groupsOf(g != e.end() ? &*g : nullptr);
  return r;
}

std::optional<Region> Region::fromSavedJson(const QString& savedText) {
  if (savedText.isEmpty()) return std::nullopt;
  const auto j = rt::json_reader::parseOrDiscarded(savedText.toStdString());
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  Region r;
  if (!strictText(j, "uid", "uid", &r.uid) || !strictText(j, "isoCode", "iso_code", &r.isoCode) ||
      !strictText(j, "countryName", "country_name", &r.countryName))
    return std::nullopt;
  if (auto id = j.find("id"); id != j.end()) r.id = integer(*id).value_or(0);
  r.icon = text(j, "icon");
  r.iconUrl = textOfEither(j, "iconUrl", "icon_url");
  if (const auto* d = json_fields::first(j, {"levelDesc", "level_desc"})) r.levelDesc = LevelDesc::fromJson(*d);
  if (auto s = j.find("sort"); s != j.end()) r.sort = integer(*s);
  auto ac = j.find("autoChoose");
  // Only a true autoChoose settles the matter. With false, or another kind of value, auto_choose
  // decides if present, so false together with auto_choose 1 gives true.
  if (ac != j.end() && ac->is_boolean() && ac->get<bool>()) {
    r.autoChoose = true;
  } else if (auto a = j.find("auto_choose"); a != j.end()) {
    r.autoChoose = integer(*a).value_or(0) == 1;
  }
  r.createdAt = text(j, "createdAt");
  r.updatedAt = text(j, "updatedAt");
  auto g = j.find("groups");
  r.groups = groupsOf(g != j.end() ? &*g : nullptr);
  // isAutoSelected keeps its default of false, since the record's is_auto_selected is not read
  // here.
  return r;
}

bool Region::savedAutoFlag() const {
  // A server element may itself carry the flag, so the prefix decides too: "free_3" with the flag
  // set gives false, "auto_0" gives true.
  return isAutoSelected && !uid.startsWith(QStringLiteral("free_")) && !uid.startsWith(QStringLiteral("all_"));
}

nlohmann::ordered_json Region::toSavedJson() const {
  nlohmann::ordered_json j;
  j["uid"] = uid.toStdString();
  j["id"] = id;
  j["isoCode"] = isoCode.toStdString();
  j["countryName"] = countryName.toStdString();
  j["icon"] = optionalJson(icon);
  j["iconUrl"] = optionalJson(iconUrl);
  // Absent optionals are written as null, so each record has the same keys.
  j["levelDesc"] = levelDesc ? levelDesc->toJson() : nlohmann::ordered_json(nullptr);
  j["sort"] = sort ? nlohmann::ordered_json(*sort) : nlohmann::ordered_json(nullptr);
  j["autoChoose"] = autoChoose;
  j["is_auto_selected"] = savedAutoFlag();
  j["createdAt"] = optionalJson(createdAt);
  j["updatedAt"] = optionalJson(updatedAt);
  j["groups"] = groups;
  return j;
}

}  // namespace app
