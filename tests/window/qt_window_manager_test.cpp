#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include "app/core/window/qt_window_manager.h"
#include "window_harness.h"

using testing_support::drainEvents;
using testing_support::processUntil;

// The controller over a real top-level widget, as over the host's window.
TEST(QtWindowManager, FixesTheSizeAndTurnsCloseIntoHide) {
  QWidget widget;
  auto manager = std::make_shared<app::QtWindowManager>(&widget);
  window_testing::Harness h(true, {}, manager);
  ASSERT_TRUE(processUntil([&] { return widget.isVisible(); }));
  EXPECT_EQ(widget.windowTitle(), "青隼");
  EXPECT_EQ(widget.size(), QSize(395, 740));
  EXPECT_EQ(widget.minimumSize(), QSize(395, 740));
  EXPECT_EQ(widget.maximumSize(), QSize(395, 740));
  EXPECT_FALSE(widget.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

  EXPECT_FALSE(widget.close());
  drainEvents();
  EXPECT_FALSE(widget.isVisible());
  EXPECT_TRUE(manager->skipTaskbar());

  h.tray->choose("控制台");
  drainEvents();
  EXPECT_TRUE(widget.isVisible());
  EXPECT_FALSE(manager->skipTaskbar());

  // Quitting closes the window for good.
  manager->destroy();
  EXPECT_FALSE(widget.isVisible());
  EXPECT_TRUE(widget.close());
}

// Leaving the event loop closes every window first; a window whose closing
// is prevented would refuse, and the app would never end on "退出".
TEST(QtWindowManager, DestroyEndsTheEventLoopThoughClosingIsPrevented) {
  QWidget widget;
  widget.show();
  app::QtWindowManager manager(&widget);
  manager.setPreventClose(true);
  // Ends a loop that nothing else ends; it goes with the test.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });

  guard.start(500);
  QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
  EXPECT_EQ(QCoreApplication::exec(), 2) << "a plain quit should have been refused by the window";
  EXPECT_TRUE(widget.isVisible());

  guard.start(5000);
  QTimer::singleShot(0, qApp, [&] { manager.destroy(); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(widget.isVisible());
}
