/*
 * Reads one group's privileges out of the configuration's JSON and serves them to QML as a flat
 * list. privilegesOf builds the rows and setPrivileges swaps them in as a whole; malformed input
 * yields fewer rows or none.
 */
#include "app/features/subscription/view/privilege_list_model.h"

#include "app/core/network/json_payload.h"
#include "app/features/subscription/view/plan_texts.h"

namespace app {

QList<Privilege> privilegesOf(const nlohmann::json& privilegeMap, bool isSvip) {
  QList<Privilege> out;
  if (!privilegeMap.is_object()) return out;
  const auto it = privilegeMap.find(isSvip ? "SVIP" : "VIP");
  // A missing group and one that is no array both read as a group without privileges.
  if (it == privilegeMap.end() || !it->is_array()) return out;
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    out.push_back({_getIconData(jsonText(e, "icon")), jsonText(e, "title"), jsonText(e, "description")});
  }
  return out;
}

void PrivilegeListModel::setPrivileges(QList<Privilege> list) {
  // An equal list causes no reset, so views keep their delegates and scroll position when the same
  // configuration is applied again.
  if (list == list_) return;
  beginResetModel();
  list_ = std::move(list);
  endResetModel();
}

int PrivilegeListModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent is a row, and rows have no children.
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

QVariant PrivilegeListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto& p = list_.at(index.row());
  if (role == IconRole) return p.icon;
  if (role == TitleRole) return p.title;
  if (role == DescriptionRole) return p.description;
  return {};
}

QHash<int, QByteArray> PrivilegeListModel::roleNames() const {
  return {{IconRole, "icon"}, {TitleRole, "title"}, {DescriptionRole, "description"}};
}

}  // namespace app
