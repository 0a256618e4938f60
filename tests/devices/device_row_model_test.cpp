/*
 * Fills a DeviceRowModel with parsed devices and reads the rows back through the roles a view
 * would use. The local zone is fixed first, because the last-seen text depends on it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "app/features/devices/device_row_model.h"
#include "app/features/devices/providers/device_list.h"
#include "support/local_zone.h"

using app::devices::DeviceList;
using app::devices::DeviceRowModel;

TEST(DeviceRowModelTest, RowsShowNameLastSeenAndPlatform) {
  // Shanghai is eight hours ahead of UTC, so 00:09:10Z in the second record and the zoneless
  // 08:09:10 in the first must both be shown as 08:09, without seconds.
  testing_support::LocalZone shanghai("Asia/Shanghai");
  DeviceRowModel model;
  // Attached before the first setDevices, so that it watches the model's change signals from the
  // start. In Fatal mode a broken model contract ends the run at once.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const auto items = nlohmann::json::parse(R"([
      {"id": 3, "device_name": "小米 14", "platform": "android", "last_seen_at": "2024-03-05 08:09:10"},
      {"id": 4, "device_name": "办公室电脑", "platform": "Windows", "last_seen_at": "2024-03-05T00:09:10Z"}])");
  model.setDevices(DeviceList::parseItems(items, {}, QDateTime::currentDateTime()));
  ASSERT_EQ(model.rowCount(), 2);
  const auto at = [&](int row, int role) { return model.data(model.index(row), role).toString(); };
  EXPECT_EQ(at(0, DeviceRowModel::IdRole), "3");
  EXPECT_EQ(at(0, DeviceRowModel::NameRole), "小米 14");
  EXPECT_EQ(at(0, DeviceRowModel::LastSeenRole), "最近登录: 2024-03-05 08:09");
  EXPECT_EQ(at(1, DeviceRowModel::PlatformRole), "windows");
  // A zoned time is shown in local time.
  EXPECT_EQ(at(1, DeviceRowModel::LastSeenRole), "最近登录: 2024-03-05 08:09");
  model.setDevices({});
  EXPECT_EQ(model.rowCount(), 0);
}
