#pragma once

#include <QCoreApplication>
#include <QQuickWindow>

#include "support/test_runner.h"

namespace testing_support {

// The main of a test binary that shows a web page: the web engine needs
// shared OpenGL contexts, set before the application object, as the host
// sets them.
inline int runWebTests(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  return runTests(argc, argv);
}

}  // namespace testing_support
