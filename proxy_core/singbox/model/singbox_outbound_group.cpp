/*
 * Converts an outbound group between JSON and its record, leaving the members to
 * SingboxOutboundGroupItem. Reading is all or nothing: the first bad field or member throws, and
 * no partly filled group is returned.
 */
#include "proxy_core/singbox/model/singbox_outbound_group.h"

#include <QStringList>

#include "proxy_core/singbox/model/group_json_fields.h"
#include "runtime/error_text.h"

namespace proxy_core {

nlohmann::json SingboxOutboundGroup::toJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& i : items) list.push_back(i.toJson());
  // nlohmann turns a braced list of pairs that each start with a string into an object. The list
  // was created as an array, so a group without members writes [].
  return {{"tag", tag.toStdString()},
          {"type", enumName(type).toStdString()},
          {"selected", selected.toStdString()},
          {"items", std::move(list)}};
}

SingboxOutboundGroup SingboxOutboundGroup::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw rt::Error(QStringLiteral("a group must be an object"));
  SingboxOutboundGroup g;
  g.tag = group_json::requiredText(json, "tag");
  // A missing "type" is passed on as null, which gives unknown.
  g.type = proxyTypeFromJson(json.contains("type") ? json.at("type") : nlohmann::json());
  g.selected = group_json::requiredText(json, "selected");
  const auto items = json.find("items");
  // An absent or null list leaves the group empty; another non-array value, such as {}, is an
  // error.
  if (items != json.end() && !items->is_null()) {
    if (!items->is_array()) throw rt::Error(QStringLiteral("\"items\" must be a list"));
    for (const auto& member : *items) g.items.push_back(SingboxOutboundGroupItem::fromJson(member));
  }
  return g;
}

QString SingboxOutboundGroup::toString() const {
  QStringList members;
  for (const auto& i : items) members << i.toString();
  return QStringLiteral("SingboxOutboundGroup(tag: %1, type: %2, selected: %3, items: [%4])")
      .arg(tag, enumToString(type), selected, members.join(QStringLiteral(", ")));
}

}  // namespace proxy_core
