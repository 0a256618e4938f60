/*
 * Prints one member; a delay of 120 without a selected tag ends in "urlTestDelay: 120,
 * selectedTag: null)".
 */
#include "proxy_core/features/proxy/model/proxy_item_entity.h"

namespace proxy_core {

QString ProxyItemEntity::toString() const {
  return QStringLiteral("ProxyItemEntity(tag: %1, type: %2, urlTestDelay: %3, selectedTag: %4)")
      .arg(tag, enumToString(type), QString::number(urlTestDelay), selectedTag.value_or(QStringLiteral("null")));
}

}  // namespace proxy_core
