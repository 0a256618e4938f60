#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/update/update_dialog_request.h"
#include "support/qml/qml_screen_fixture.h"

namespace {

// The update dialog as the root dialog layer draws it.
class UpdateDialogLook : public testing_support::QmlScreenFixture {};

int distance(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST_F(UpdateDialogLook, TheHeaderIsOneGradientDownToItsLowerEdge) {
  prefs->setBool("onboarding_completed", true);
  prefs->setBool("auth_logged_in", true);
  ASSERT_TRUE(load("KestrelApp"));
  scope().router().go(QStringLiteral("/home"));
  app::AppUpdateInfo info{.hasUpdate = true,
                          .forceUpdate = false,
                          .latestVersion = "1.3.0",
                          .downloadUrl = "https://example.com/d",
                          .changelog = QStringLiteral("修复问题")};
  scope().dialogs().open(app::updateDialogRequest(info));
  ASSERT_TRUE(waitUntil([&] { return item("updateHeader") && shown(item("updateHeader")); }));
  QQuickItem* header = item("updateHeader");
  ASSERT_TRUE(waitUntil([&] { return header->width() > 100; }));
  // The dialog fades in: look once it is fully there.
  waitUntil([] { return false; }, 1000);
  // The header as the window draws it (a grab of the whole window would keep
  // Qt's textures past the end of the test).
  const auto grab = header->grabToImage();
  ASSERT_TRUE(grab);
  bool ready = false;
  QObject::connect(grab.data(), &QQuickItemGrabResult::ready, [&ready] { ready = true; });
  ASSERT_TRUE(waitUntil([&] { return ready; }));
  const QImage shot = grab->image();
  const auto at = [&](qreal x, qreal y) {
    return shot.pixelColor(QPointF(x * shot.width() / header->width(), y * shot.height() / header->height()).toPoint());
  };
  // Down the left side the gradient's colour stays the same: no band of
  // another colour along the lower edge.
  const qreal left = 24;
  const QColor middle = at(left, header->height() / 2);
  const QColor bottom = at(left, header->height() - 3);
  EXPECT_LE(distance(middle, bottom), 12) << middle.name().toStdString() << " above " << bottom.name().toStdString();
  EXPECT_LE(distance(middle, QColor("#3B82F6")), 24) << middle.name().toStdString();
}

}  // namespace
