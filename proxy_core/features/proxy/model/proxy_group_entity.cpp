/*
 * Prints a group with its members nested. The multi-argument arg fills all places in one pass, so
 * "%1" inside a tag stays literal.
 */
#include "proxy_core/features/proxy/model/proxy_group_entity.h"

#include <QStringList>

namespace proxy_core {

QString ProxyGroupEntity::toString() const {
  QStringList members;
  for (const auto& i : items) members << i.toString();
  return QStringLiteral("ProxyGroupEntity(tag: %1, type: %2, selected: %3, items: [%4])")
      .arg(tag, enumToString(type), selected, members.join(QStringLiteral(", ")));
}

}  // namespace proxy_core
