// The baseline of the app benchmark: an empty Qt Quick window of the app's
// size, set up the way the host sets up its graphics. Writes "first frame"
// to stdout once its first frame is on screen.
#include <QGuiApplication>
#include <QQuickView>
#include <QSGRendererInterface>
#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);
  QQuickView view;
  view.setColor(QColor(0xF8, 0xFA, 0xFC));
  view.resize(395, 740);
  bool reported = false;
  QObject::connect(
      &view, &QQuickWindow::frameSwapped, &app,
      [&reported] {
        if (reported) return;
        reported = true;
        std::fputs("first frame\n", stdout);
        std::fflush(stdout);
      },
      Qt::QueuedConnection);
  view.show();
  return QGuiApplication::exec();
}
