#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include "app/core/router/app_router.h"

namespace app {

// The desktop platform has no launch route of its own; the environment can
// name one so a developer (or the screenshot script) opens any page directly.
// The redirect still applies to it.
QString platformInitialRoute() {
  const QString route = qEnvironmentVariable("QINGSUN_START_ROUTE");
  return route.isEmpty() ? QStringLiteral("/") : route;
}

QVariant platformInitialExtra() {
  const QByteArray raw = qgetenv("QINGSUN_START_EXTRA");
  if (raw.isEmpty()) return {};
  const QJsonDocument doc = QJsonDocument::fromJson(raw);
  if (!doc.isObject()) return {};
  return doc.object().toVariantMap();
}

}  // namespace app
