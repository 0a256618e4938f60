/*
 * Feeds JSON device records to DeviceModel::fromJson and DeviceList::parseItems and checks the
 * fields that come out. Single records go through a small helper that passes one fixed fetch time,
 * so a result that falls back to that time can be compared exactly. The list tests cover what one
 * record cannot show: which entries are skipped, the order that is kept, and which device counts
 * as the current one when the server marks one or none.
 */
#include <gtest/gtest.h>

#include "app/features/devices/models/device_model.h"
#include "app/features/devices/providers/device_list.h"

using app::devices::DeviceList;
using app::devices::DeviceModel;
using app::devices::DevicePlatform;

namespace {

// The odd 123 ms keep this moment apart from 1700000000 read as whole seconds, which is one of the
// cases below, so a fallback to the fetch time cannot pass for a parsed value.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::LocalTime);

DeviceModel parse(const char* json) { return DeviceModel::fromJson(nlohmann::json::parse(json), kNow); }

}  // namespace

TEST(DeviceModelTest, ReadsIdAndNameFromEitherKey) {
  // The id key wins over device_id, and device_name wins over name. A null counts as a missing
  // key, so the other key is tried; a number is turned into text (42 gives "42"), and with neither
  // key the field is empty.
  struct Case {
    const char* json;
    const char* id;
    const char* name;
  } cases[] = {
      {R"({"id": "a1", "device_id": "d1", "device_name": "Mac", "name": "other"})", "a1", "Mac"},
      {R"({"device_id": 42, "name": "iPhone"})", "42", "iPhone"},
      {R"({"id": null, "device_id": "d2", "device_name": null, "name": "n"})", "d2", "n"},
      {R"({})", "", ""},
  };
  for (const auto& c : cases) {
    const auto m = parse(c.json);
    EXPECT_EQ(m.id, QString::fromUtf8(c.id)) << c.json;
    EXPECT_EQ(m.name, QString::fromUtf8(c.name)) << c.json;
  }
}

TEST(DeviceModelTest, PlatformIsMatchedWithoutCase) {
  // Only letter case is forgiven: "MacOS" matches, but "mac os" with a space is unknown. A value
  // that is not text, such as 3, and a missing key give unknown too instead of failing the parse.
  struct Case {
    const char* json;
    DevicePlatform platform;
  } cases[] = {
      {R"({"platform": "AnDrOiD"})", DevicePlatform::android}, {R"({"platform": "ios"})", DevicePlatform::ios},
      {R"({"platform": "MacOS"})", DevicePlatform::macos},     {R"({"platform": "windows"})", DevicePlatform::windows},
      {R"({"platform": "linux"})", DevicePlatform::linux},     {R"({"platform": "mac os"})", DevicePlatform::unknown},
      {R"({"platform": 3})", DevicePlatform::unknown},         {R"({})", DevicePlatform::unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.json).platform, c.platform) << c.json;
  // The list's platform parser, called directly with bare text, ignores case as well.
  EXPECT_EQ(DeviceList::_parsePlatform(QStringLiteral("LINUX")), DevicePlatform::linux);
}

TEST(DeviceModelTest, OnlyTrueOneAndTextOneMarkTheCurrentDevice) {
  // Text counts only as exactly "1", so "true" in quotes is not a mark, and of the numbers 0, 1
  // and 2 only 1 is.
  struct Case {
    const char* json;
    bool current;
  } cases[] = {
      {R"({"is_self": true})", true},    {R"({"is_self": 1})", true},     {R"({"is_self": "1"})", true},
      {R"({"is_self": "true"})", false}, {R"({"is_self": 0})", false},    {R"({"is_self": 2})", false},
      {R"({"is_self": false})", false},  {R"({"is_self": null})", false}, {R"({})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.json).isCurrentDevice, c.current) << c.json;
}

TEST(DeviceModelTest, LastSeenAtFromTextOrEpochNumbers) {
  // Builds the expected value for text without a zone, which is read as local time. Text with a
  // zone is expected in UTC: 16:09:10+08:00 is 08:09:10 there.
  const auto local = [](int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
  };
  struct Case {
    const char* json;
    QDateTime expected;
  } cases[] = {
      // Exactly 10^12 is still seconds; one more is milliseconds.
      {R"({"last_seen_at": 1000000000000})", QDateTime::fromSecsSinceEpoch(1'000'000'000'000LL, Qt::LocalTime)},
      {R"({"last_seen_at": 1000000000001})", QDateTime::fromMSecsSinceEpoch(1'000'000'000'001LL, Qt::LocalTime)},
      {R"({"last_seen_at": 1700000000})", QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::LocalTime)},
      {R"({"last_seen_at": 0})", QDateTime::fromSecsSinceEpoch(0, Qt::LocalTime)},
      {R"({"last_seen_at": -60})", QDateTime::fromSecsSinceEpoch(-60, Qt::LocalTime)},
      {R"({"last_seen_at": "2024-03-05 08:09:10"})", local(2024, 3, 5, 8, 9, 10)},
      {R"({"last_seen_at": "2024-03-05T08:09:10"})", local(2024, 3, 5, 8, 9, 10)},
      {R"({"last_seen_at": "2024-03-05T08:09:10Z"})", QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10), Qt::UTC)},
      {R"({"last_seen_at": "2024-03-05 16:09:10+08:00"})", QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10), Qt::UTC)},
      // Unreadable or missing: the moment of the fetch.
      {R"({"last_seen_at": "yesterday"})", kNow},
      {R"({"last_seen_at": 1.5})", kNow},
      {R"({"last_seen_at": [1]})", kNow},
      {R"({"last_seen_at": null})", kNow},
      {R"({"last_seen_at": 9223372036854775807})", kNow},
      {R"({"last_seen_at": 18446744073709551615})", kNow},
      {R"({})", kNow},
  };
  for (const auto& c : cases) {
    // QDateTime compares the instant and not the zone it is held in, so this loop would accept the
    // right moment in either form. That is why the time spec gets a check of its own after the
    // loop.
    const QDateTime t = parse(c.json).lastSeenAt;
    EXPECT_EQ(t, c.expected) << c.json << " gave " << t.toString(Qt::ISODateWithMs).toStdString();
  }
  // A time with a zone is held in UTC.
  EXPECT_EQ(parse(R"({"last_seen_at": "2024-03-05 16:09:10+08:00"})").lastSeenAt.timeSpec(), Qt::UTC);
}

TEST(DeviceModelTest, TextFormAndJsonForm) {
  // The input uses loose forms on purpose: both outputs must show the normalized ones, with id 7
  // as the text "7", is_self 1 as true, and the time with its milliseconds written out.
  const auto m = parse(R"({"id": 7, "device_name": "办公室", "platform": "windows",
                          "last_seen_at": "2024-03-05T08:09:10Z", "is_self": 1})");
  EXPECT_EQ(m.toString(), QStringLiteral("DeviceModel(id: 7, name: 办公室, platform: DevicePlatform.windows, "
                                         "lastSeenAt: 2024-03-05T08:09:10.000Z, isCurrentDevice: true)"));
  EXPECT_EQ(m.toJson(), nlohmann::json::parse(R"({"id": "7", "device_name": "办公室", "platform": "windows",
                                                  "last_seen_at": "2024-03-05T08:09:10.000Z", "is_self": true})"));
}

TEST(DeviceListParseTest, SkipsNonObjectsAndKeepsOrder) {
  const auto items = nlohmann::json::parse(R"([{"id": "b"}, 3, "x", null, [1], {"id": "a", "is_self": 1}])");
  // Of the six entries only the two objects survive, in the order b, a, so the list is not sorted
  // by id. The empty device id leaves the is_self mark as the only way to be current here.
  const auto list = DeviceList::parseItems(items, {}, kNow);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].id, "b");
  EXPECT_EQ(list[1].id, "a");
  EXPECT_TRUE(list[1].isCurrentDevice);
}

TEST(DeviceListParseTest, ThisDeviceIsCurrentWhenTheServerMarksNone) {
  const auto items = nlohmann::json::parse(R"([{"id": 1, "device_id": "qz_other_9"},
                                              {"id": 2, "device_id": "qz_mine_9"}])");
  // The second argument is matched against device_id and not id: the records have the ids 1 and 2,
  // and only the second carries the matching device_id.
  const auto list = DeviceList::parseItems(items, QStringLiteral("qz_mine_9"), kNow);
  EXPECT_FALSE(list[0].isCurrentDevice);
  EXPECT_TRUE(list[1].isCurrentDevice);
  // Nothing matches: nothing is current.
  const auto none = DeviceList::parseItems(items, QStringLiteral("qz_gone_9"), kNow);
  EXPECT_FALSE(none[0].isCurrentDevice || none[1].isCurrentDevice);
  // A mark from the server wins over the match.
  const auto marked = nlohmann::json::parse(R"([{"id": 1, "is_self": 1}, {"id": 2, "device_id": "qz_mine_9"}])");
  // Record 2 would match by device_id, but record 1 already has a mark, so the match is not used
  // and the list does not end up with two current devices.
  const auto both = DeviceList::parseItems(marked, QStringLiteral("qz_mine_9"), kNow);
  EXPECT_TRUE(both[0].isCurrentDevice);
  EXPECT_FALSE(both[1].isCurrentDevice);
}
