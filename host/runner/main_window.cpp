#include "host/runner/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QtGlobal>

#include "embedding/view_controller.h"
#include "host/runner/register_generated_plugins.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  // The window as the application first lays it out; the app code's window
  // controller sets its final size and options.
  setWindowTitle(QStringLiteral("青隼"));
  const QSize size(395, 740);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry()));
  } else {
    resize(size);
  }
}

bool MainWindow::awakeFromNib() {
  auto* controller = new embedding::ViewController;
  // Taking new content may resize the window; it keeps the frame it was given.
  const QRect frame = geometry();
  setCentralWidget(controller);
  setGeometry(frame);
  RegisterGeneratedPlugins(controller);
  if (auto started = controller->runApp(); !started) {
    qCritical().noquote() << "cannot start the app:" << started.error();
    return false;
  }
  return true;
}
