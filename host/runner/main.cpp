#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "host/runner/app_delegate.h"
#include "host/runner/main_window.h"

int main(int argc, char* argv[]) {
  // Web pages load their engine on first use; it needs a shared OpenGL
  // context, which must be asked for before the application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // One window that mostly sits still: drawing on the GUI thread starts
  // sooner and holds less memory than a render thread of its own, and
  // the decorations that move are paced by their own clock anyway.
  if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP")) qputenv("QSG_RENDER_LOOP", "basic");
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("青隼"));
  QApplication::setApplicationVersion(QStringLiteral(KR_APP_VERSION));
  QApplication::setOrganizationDomain(QStringLiteral("com.tidewren.qingsun"));

  AppDelegate delegate;
  QApplication::setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());

  MainWindow window;
  if (!window.awakeFromNib()) return 1;
  return QApplication::exec();
}
