/*
 * Checks how a logical view size is turned into a device type and how the app's details are
 * written as text and as JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/app_info/app_info.h"

// The shorter side decides: 1280 by 800 is judged by 800 and is a tablet, while 599.5 by 2000 is
// still a phone. A missing size counts as a phone.
TEST(AppInfo, DeviceTypeFromTheFirstViewsLogicalSize) {
  struct Case {
    std::optional<QSizeF> size;
    app::DeviceType expected;
  };
  const std::vector<Case> cases{
      {QSizeF(395, 740), app::DeviceType::phone},
      {QSizeF(1280, 800), app::DeviceType::tablet},
      {QSizeF(1920, 1080), app::DeviceType::desktop},
      {std::nullopt, app::DeviceType::phone},
      {QSizeF(599.5, 2000), app::DeviceType::phone},
      {QSizeF(900, 900), app::DeviceType::desktop},
      // A width that is not a number: the height decides.
      {QSizeF(std::nan(""), 650), app::DeviceType::tablet},
  };
  // Prints -1 as the width when the case has no size.
  for (const auto& c : cases) EXPECT_EQ(app::detectDeviceType(c.size), c.expected) << (c.size ? c.size->width() : -1);
}

// Both forms are compared as whole strings, so the order of the fields matters too.
TEST(AppInfo, TextAndJsonForms) {
  const app::AppInfo info{"青隼", "com.tidewren.qingsun", "1.0.0", "7", "macos", app::DeviceType::desktop};
  EXPECT_EQ(
      info.toString(),
      "AppInfo(appName: 青隼, packageName: com.tidewren.qingsun, version: 1.0.0, buildNumber: 7, platform: macos, "
      "deviceType: DeviceType.desktop)");
  EXPECT_EQ(
      info.toJson().dump(),
      R"({"appName":"青隼","packageName":"com.tidewren.qingsun","version":"1.0.0","buildNumber":"7","platform":"macos","deviceType":"desktop"})");
}
