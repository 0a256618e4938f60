/*
 * Exercises the controller's lifetime, its plugin registrars, the loading of the root view and the
 * path checks before an app library is loaded. Each test builds its own controller on the stack,
 * since instance() follows the life of that object. Failures are expected as error values whose
 * text names the cause.
 */
#include "embedding/view_controller.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

namespace embedding {
namespace {

// The QFile closes as the function returns, which flushes the text to disk before the caller loads
// the URL.
QUrl writeQml(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  QFile file(dir.filePath(name));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return QUrl::fromLocalFile(file.fileName());
}

TEST(ViewControllerTest, IsTheProcessWideControllerWhileItLives) {
  {
    // The inner block destroys the controller before the last check, which expects instance() to
    // be null again.
    ViewController controller;
    EXPECT_EQ(ViewController::instance(), &controller);
    EXPECT_EQ(controller.binaryMessenger(), defaultMessenger());
  }
  EXPECT_EQ(ViewController::instance(), nullptr);
}

TEST(ViewControllerTest, OneRegistrarPerPluginKeyInRequestOrder) {
  ViewController controller;
  PluginRegistrar* a = controller.registrarForPlugin(QStringLiteral("A"));
  PluginRegistrar* b = controller.registrarForPlugin(QStringLiteral("B"));
  EXPECT_EQ(controller.registrarForPlugin(QStringLiteral("A")), a);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->pluginKey(), QStringLiteral("A"));
  EXPECT_EQ(a->messenger(), defaultMessenger());
  // Three requests were made but two keys are listed: asking for "A" again adds no second entry.
  EXPECT_EQ(controller.pluginKeys(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(ViewControllerTest, RootViewLoadsOrReportsItsErrors) {
  // Declared before the controller, so the directory is removed after the controller and its view
  // are gone.
  QTemporaryDir dir;
  ViewController controller;

  ASSERT_TRUE(controller.setRootUrl(writeQml(dir, "Good.qml", "import QtQuick\nRectangle { objectName: \"root\" }\n")));
  ASSERT_NE(controller.quickView()->rootObject(), nullptr);
  EXPECT_EQ(controller.quickView()->rootObject()->objectName(), QStringLiteral("root"));

  // The same controller loads again after a success, so an earlier good root must not hide the new
  // error.
  auto broken = controller.setRootUrl(writeQml(dir, "Broken.qml", "import QtQuick\nRectangle { nosuch: 1 }\n"));
  ASSERT_FALSE(broken.has_value());
  EXPECT_TRUE(broken.error().contains(QStringLiteral("nosuch"))) << broken.error().toStdString();
}

TEST(ViewControllerTest, AppLibraryMustBeAnExistingAbsolutePath) {
  QTemporaryDir dir;
  ViewController controller;
  const struct {
    QString path;
    const char* expected;
  } cases[] = {
      {QStringLiteral("libApp.so"), "not absolute"},
      {dir.filePath(QStringLiteral("libApp.so")), "not found"},
      {dir.path(), "not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    auto run = controller.runApp(c.path);
    ASSERT_FALSE(run.has_value());
    EXPECT_TRUE(run.error().contains(QLatin1String(c.expected))) << run.error().toStdString();
  }

  // This path is absolute and names a real file, so it gets past both path checks and fails at the
  // load itself.
  QFile notALibrary(dir.filePath(QStringLiteral("libBogus.so")));
  ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
  notALibrary.write("not an ELF file");
  notALibrary.close();
  auto run = controller.runApp(notALibrary.fileName());
  ASSERT_FALSE(run.has_value());
  EXPECT_TRUE(run.error().contains(QLatin1String("cannot load"))) << run.error().toStdString();
}

}  // namespace
}  // namespace embedding
