// The references of the app benchmark, set up the way the host sets up its
// graphics, at the app's size. Writes "first frame" to stdout once its first
// frame is swapped on screen.
//   reference_window plain     an empty Qt Quick window
//   reference_window text      the same showing one line of Chinese text
//   reference_window controls  a Controls Material window with a label and a button
//   reference_window pulse     an empty window running one animation (the CPU benchmark's)
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSGRendererInterface>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  const char* kind = argc > 1 ? argv[1] : "plain";
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);
  const bool controls = std::strcmp(kind, "controls") == 0;
  if (controls) QQuickStyle::setStyle(QStringLiteral("Material"));
  QQuickView view;
  view.setColor(QColor(0xF8, 0xFA, 0xFC));
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(395, 740);
  QByteArray qml;
  if (std::strcmp(kind, "text") == 0) {
    qml =
        "import QtQuick\nItem { Text { anchors.centerIn: parent; text: \"一键连接，畅享网络\"; font.pixelSize: 16 } }";
  } else if (std::strcmp(kind, "pulse") == 0) {
    qml =
        "import QtQuick\nItem { Rectangle { anchors.centerIn: parent; width: 160; height: 160; radius: 80\n"
        "  color: \"#10B981\"; opacity: 0.2\n"
        "  SequentialAnimation on scale { loops: Animation.Infinite\n"
        "    NumberAnimation { from: 0.92; to: 1.06; duration: 1200 }\n"
        "    NumberAnimation { from: 1.06; to: 0.92; duration: 1200 } } } }";
  } else if (controls) {
    qml =
        "import QtQuick\nimport QtQuick.Controls\nItem { Column { anchors.centerIn: parent; spacing: 12\n"
        "  Label { text: \"一键连接，畅享网络\" } Button { text: \"连接\" } } }";
  }
  if (!qml.isEmpty()) {
    QQmlComponent component(view.engine());
    component.setData(qml, QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return 1;
    }
    view.setContent(QUrl(), &component, root);
  }
  bool reported = false;
  QObject::connect(
      &view, &QQuickWindow::frameSwapped, &app,
      [&reported] {
        if (reported) return;
        reported = true;
        std::fputs("first frame\n", stdout);
        std::fflush(stdout);
      },
      Qt::DirectConnection);
  view.show();
  return QGuiApplication::exec();
}
