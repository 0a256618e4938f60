/*
 * Checks how one bulletin is read from loosely typed JSON. Unknown types, missing keys, odd values
 * and unreadable dates must not throw; they fall back to a normal type, an empty text or no time.
 */
#include <gtest/gtest.h>

#include "app/features/home/bulletins/bulletin_item.h"

using app::BulletinItem;
using app::BulletinType;
using nlohmann::json;

TEST(BulletinItemTest, TypeAliasesAreExactAndCaseSensitive) {
  // Three spellings mean a renewal, and one changed capital is enough to lose it: "VipRenewal" is
  // read as normal. A number or null in place of the text is also normal.
  struct Case {
    json type;
    BulletinType expected;
  } cases[] = {{"vipRenewal", BulletinType::vipRenewal},
               {"vip_renewal", BulletinType::vipRenewal},
               {"renewal", BulletinType::vipRenewal},
               {"VipRenewal", BulletinType::normal},
               {"Renewal", BulletinType::normal},
               {"normal", BulletinType::normal},
               {1, BulletinType::normal},
               {nullptr, BulletinType::normal}};
  for (const auto& c : cases)
    EXPECT_EQ(BulletinItem::fromJson(json{{"title", "t"}, {"type", c.type}}).type, c.expected) << c.type.dump();
  EXPECT_EQ(BulletinItem::fromJson(json{{"title", "t"}}).type, BulletinType::normal);
}

TEST(BulletinItemTest, TextsTakeTheTextFormOfAnyValue) {
  const auto b = BulletinItem::fromJson(json{{"title", 42}, {"content", nullptr}});
  EXPECT_EQ(b.title, QStringLiteral("42"));
  // Null becomes an empty text, not the word "null", while the number above keeps its digits.
  EXPECT_EQ(b.content, QString());
  EXPECT_EQ(BulletinItem::fromJson(json::object()).title, QString());
}

TEST(BulletinItemTest, PublishTimeWithABlankOrAZoneOrNone) {
  const auto local = BulletinItem::fromJson(json{{"publish_time", "2024-05-01 08:30:00"}}).publishTime;
  ASSERT_TRUE(local.has_value());
  // Without a zone the time is taken as local, whereas the trailing Z further down makes it UTC.
  // The comparison is by moment, so mixing up the two fails wherever local time differs from UTC.
  EXPECT_EQ(*local, QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::LocalTime));

  const auto utc = BulletinItem::fromJson(json{{"publish_time", "2024-05-01T08:30:00Z"}}).publishTime;
  ASSERT_TRUE(utc.has_value());
  EXPECT_EQ(*utc, QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC));

  // The number 20240501 looks like a date but is refused: only a text is read as a time.
  for (const json& bad : {json("yesterday"), json(""), json(nullptr), json(20240501)})
    EXPECT_FALSE(BulletinItem::fromJson(json{{"publish_time", bad}}).publishTime.has_value()) << bad.dump();
  EXPECT_FALSE(BulletinItem::fromJson(json::object()).publishTime.has_value());
}
