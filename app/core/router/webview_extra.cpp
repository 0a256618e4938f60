#include "app/core/router/webview_extra.h"

#include <QDebug>
#include <QVariantMap>

namespace app {

WebViewArgs webViewArgs(const QVariant& extra) {
  if (!extra.isValid() || extra.isNull()) return {};
  if (extra.typeId() != QMetaType::QVariantMap) {
    // A caller's mistake; the page opens empty rather than the app failing.
    qWarning().noquote() << "router: the extra value of /webview is not a map:" << extra.typeName();
    return {};
  }
  const QVariantMap map = extra.toMap();
  auto text = [&map](const QString& key) {
    const QVariant v = map.value(key);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
  };
  return {text(QStringLiteral("title")), text(QStringLiteral("url"))};
}

}  // namespace app
