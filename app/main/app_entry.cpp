#include <QDebug>
#include <QQuickView>
#include <QUrl>

#include "app/core/theme/app_theme.h"
#include "app/core/view/view_scope.h"
#include "embedding/app_entry_point.h"
#include "embedding/view_controller.h"
#include "proxy_core/core/app_info/environment.h"
#include "runtime/provider/provider_container.h"

// Called once by the view controller after the host registered the plug-ins.
// Until the app's start-up sequence lands, a bare container backs the view.
extern "C" Q_DECL_EXPORT int kr_app_main(embedding::ViewController* controller) {
  if (!controller) return 1;
  app::AppTheme::applyStyle();
  auto* container = new rt::ProviderContainer(
      std::vector<rt::Override>{proxy_core::environmentProvider.overrideWithValue(proxy_core::Environment::prod)});
  new app::ViewScope(*container);
  auto shown = controller->setRootUrl(QUrl(QStringLiteral("qrc:/qt/qml/Kestrel/KestrelApp.qml")));
  if (!shown) {
    qCritical().noquote() << "cannot show the root view:" << shown.error();
    return 1;
  }
  controller->window()->show();
  return 0;
}
