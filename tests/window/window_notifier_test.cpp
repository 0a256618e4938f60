/*
 * Checks the window and tray controllers from start-up to quitting by acting on the harness's
 * fakes and reading back what they recorded. Quitting is followed along its paths: a reported
 * disconnection, a report that never comes, a disconnect call that hangs, and an engine stop that
 * hangs too. Time moves only when a test advances the fake clock, so each limit is probed one
 * millisecond before it and exactly at it.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "support/log_capture.h"
#include "window_harness.h"

using testing_support::drainEvents;
using testing_support::processUntil;
using window_testing::Harness;

// The harness has already awaited both notifiers and built the wrappers, so the state can be read
// without draining events.
TEST(WindowController, SetsTheWindowUpAndShowsItWhenReady) {
  Harness h;
  EXPECT_EQ(h.window->title, "青隼");
  EXPECT_EQ(h.window->size, QSize(395, 740));
  EXPECT_EQ(h.window->minimumSize, QSize(395, 740));
  EXPECT_TRUE(h.window->calls.contains("fixed size"));
  EXPECT_TRUE(h.window->calls.contains("not maximisable"));
  EXPECT_TRUE(h.window->visible);
  EXPECT_TRUE(h.window->focused);
  // Closing is prevented once the root view is there.
  EXPECT_TRUE(h.window->preventClose);
}

TEST(WindowController, TrayCarriesIconToolTipAndMenu) {
  Harness h;
  QFile icon(":/assets/images/tray_icon.png");
  ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
  EXPECT_EQ(h.tray->iconBase64, icon.readAll().toBase64());
  EXPECT_EQ(h.tray->iconPath, ":/assets/images/tray_icon.png");
  EXPECT_EQ(h.tray->toolTip, "青隼");
  ASSERT_EQ(h.tray->menu.size(), 3u);
  EXPECT_EQ(h.tray->menu[0].label, "控制台");
  EXPECT_EQ(h.tray->menu[1].kind, app::TrayMenuItem::Kind::separator);
  EXPECT_FALSE(h.tray->menu[1].enabled);
  EXPECT_EQ(h.tray->menu[2].label, "退出");
  // Every menu that is built gets identifiers of its own.
  const auto again = app::SystemTrayNotifier::makeMenu();
  // Compares each new identifier with each installed one, separators included, so a click on an
  // old menu cannot match an entry of a new one.
  for (const auto& item : again)
    for (const auto& old : h.tray->menu) EXPECT_NE(item.id, old.id);
}

TEST(WindowController, CloseHidesAndLeavesTheTaskSwitcherUntilConsole) {
  Harness h;
  h.window->pressClose();
  drainEvents();
  EXPECT_FALSE(h.window->visible);
  EXPECT_TRUE(h.window->skipTaskbar);

  // Either button pops up the same menu.
  h.tray->pressLeft();
  h.tray->pressRight();
  EXPECT_EQ(h.tray->popUps, 2);

  h.tray->choose("控制台");
  drainEvents();
  EXPECT_TRUE(h.window->visible);
  EXPECT_TRUE(h.window->focused);
  EXPECT_FALSE(h.window->skipTaskbar);
  // A hidden window changes nothing else: no disconnection happened.
  EXPECT_FALSE(h.repo->calls.contains("disconnect"));
}

// The window is hidden first, so an unknown identifier wrongly taken for the console entry would
// show it again, and one taken for quit would destroy it.
TEST(WindowController, UnknownMenuIdentifierDoesNothing) {
  Harness h;
  h.window->pressClose();
  h.tray->clickId(-7);
  drainEvents();
  EXPECT_FALSE(h.window->visible);
  EXPECT_FALSE(h.window->destroyed);
}

TEST(WindowController, QuitWhileConnectedDisconnectsThenEnds) {
  Harness h;
  h.connect();
  h.tray->choose("退出");
  drainEvents();
  EXPECT_TRUE(h.repo->calls.contains("disconnect"));
  // The engine's stop call has returned, but it is still restoring the
  // desktop proxy: the process waits for its report.
  EXPECT_FALSE(h.window->destroyed);
  // Half a second is well inside the two-second limit, so the status added below, not a timeout,
  // is what ends the wait.
  h.clock.advance(rt::Millis(500));
  drainEvents();
  EXPECT_FALSE(h.window->destroyed);
  h.repo->status.add(proxy_core::ConnectionStatus::disconnected());
  ASSERT_TRUE(processUntil([&] { return h.window->destroyed; }));
  EXPECT_TRUE(h.tray->destroyed);
  // The disconnection finished, so the engine is not stopped a second time.
  EXPECT_FALSE(h.engine->calls.contains("stop"));
}

// Here the disconnect call returns but no disconnected status follows. The wait holds at 1999 ms
// and ends at 1999 + 1 = 2000 ms.
TEST(WindowController, QuitEndsAtTheLimitWhenTheStopIsNeverReported) {
  Harness h;
  h.connect();
  h.tray->choose("退出");
  drainEvents();
  h.clock.advance(rt::Millis(1999));
  drainEvents();
  EXPECT_FALSE(h.window->destroyed);
  h.clock.advance(rt::Millis(1));
  ASSERT_TRUE(processUntil([&] { return h.window->destroyed; }));
}

// With nothing to disconnect, quitting needs no clock advance and calls neither the repository nor
// the engine.
TEST(WindowController, QuitWhileDisconnectedEndsAtOnce) {
  Harness h;
  h.tray->choose("退出");
  ASSERT_TRUE(processUntil([&] { return h.window->destroyed; }));
  EXPECT_TRUE(h.repo->calls.isEmpty());
  EXPECT_TRUE(h.engine->calls.isEmpty());
}

TEST(WindowController, HangingAbortEndsAfterTwoSecondsAndStillStopsTheEngine) {
  testing_support::LogCapture logs;
  Harness h;
  h.connect();
  // The disconnect call itself now stays pending, unlike a call that returns without a status
  // report. That is the case in which the engine is stopped directly once the limit has passed.
  h.repo->hangDisconnect = true;
  h.tray->choose("退出");
  drainEvents();
  h.clock.advance(rt::Millis(1999));
  drainEvents();
  EXPECT_FALSE(h.window->destroyed);
  EXPECT_FALSE(h.engine->calls.contains("stop"));

  h.clock.advance(rt::Millis(1));
  ASSERT_TRUE(processUntil([&] { return h.window->destroyed; }));
  EXPECT_EQ(h.engine->calls.count("stop"), 1);
  EXPECT_TRUE(logs.contains("error aborting connection on quit"));
  EXPECT_TRUE(logs.contains("timed out after 2000ms"));
  // The fake engine's stop returned, so nothing is left running that the process end would have to
  // skip.
  EXPECT_FALSE(app::WindowNotifier::engineStopUnfinished());
}

TEST(WindowController, HangingEngineStopEndsAfterFiveMoreSeconds) {
  testing_support::LogCapture logs;
  Harness h;
  h.connect();
  h.repo->hangDisconnect = true;
  h.engine->hangStops = true;
  h.tray->choose("退出");
  drainEvents();
  // The first limit must expire and its events be drained before the clock moves on, because the
  // engine stop, with its own five seconds, begins only then. The window therefore goes at 2000 +
  // 4999 + 1 = 7000 ms after the quit.
  h.clock.advance(rt::Millis(2000));
  drainEvents();
  EXPECT_EQ(h.engine->calls.count("stop"), 1);
  h.clock.advance(rt::Millis(4999));
  drainEvents();
  EXPECT_FALSE(h.window->destroyed);
  h.clock.advance(rt::Millis(1));
  ASSERT_TRUE(processUntil([&] { return h.window->destroyed; }));
  EXPECT_TRUE(logs.contains("engine did not stop on quit"));
  // The process must then end without waiting for the engine's worker.
  EXPECT_TRUE(app::WindowNotifier::engineStopUnfinished());
}

TEST(WindowController, WithoutATrayClosingMinimisesAndSilentStartIsIgnored) {
  // The first argument removes the tray, while the preference asks for a hidden start; the two
  // together are the conflict tested here.
  Harness h(false, {{"silent_start", true}});
  EXPECT_FALSE(app::trayIconShown(*h.c));
  // Silent start would leave no way back to the window.
  EXPECT_TRUE(h.window->visible);
  h.window->pressClose();
  drainEvents();
  EXPECT_TRUE(h.window->minimized);
  EXPECT_TRUE(h.window->calls.contains("minimize"));
  EXPECT_FALSE(h.window->calls.contains("hide"));
  EXPECT_FALSE(h.window->skipTaskbar);
}

// With a tray present the same preference is honoured, because the menu's console entry can bring
// the window back.
TEST(WindowController, SilentStartWithATrayLeavesTheWindowHidden) {
  Harness h(true, {{"silent_start", true}});
  EXPECT_FALSE(h.window->visible);
  h.tray->choose("控制台");
  drainEvents();
  EXPECT_TRUE(h.window->visible);
}
