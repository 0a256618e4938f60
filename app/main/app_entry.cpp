#include <QDebug>
#include <QQuickView>
#include <QUrl>

#include "embedding/app_entry_point.h"
#include "embedding/view_controller.h"

// Called once by the view controller after the host registered the plug-ins.
extern "C" Q_DECL_EXPORT int kr_app_main(embedding::ViewController* controller) {
  if (!controller) return 1;
  auto shown = controller->setRootUrl(QUrl(QStringLiteral("qrc:/qt/qml/Kestrel/KestrelApp.qml")));
  if (!shown) {
    qCritical().noquote() << "cannot show the root view:" << shown.error();
    return 1;
  }
  controller->window()->show();
  return 0;
}
