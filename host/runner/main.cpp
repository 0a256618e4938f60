#include <QApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include "host/runner/app_delegate.h"
#include "host/runner/main_window.h"

int main(int argc, char* argv[]) {
  // The app's web views need the shared GL context set up before the
  // application object exists.
  QtWebEngineQuick::initialize();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("青隼"));
  QApplication::setApplicationVersion(QStringLiteral(KR_APP_VERSION));

  AppDelegate delegate;
  QApplication::setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());

  MainWindow window;
  if (!window.awakeFromNib()) return 1;
  return QApplication::exec();
}
