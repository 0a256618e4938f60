/*
 * Checks how a Region is built from server JSON, written to its saved form and read back, and how
 * a whole list is taken from response data. The server reader is lenient and replaces unusable
 * values with defaults, while the saved reader returns nothing when the text or a field's type is
 * wrong. Both accept the level either as an object or as plain text.
 */
#include <gtest/gtest.h>

#include "app/features/nodes/region/region.h"
#include "app/features/nodes/region/region_lists.h"

using app::Region;
using app::RegionSource;
using nlohmann::json;

TEST(RegionTest, ServerElementsReadTheirLooseTypes) {
  // Numbers may come as text and the other way round: "12" becomes 12 and created_at 5 becomes
  // "5". The uid joins source and id, giving free_12. In groups, "200" is converted while "x" and
  // -3 are dropped, leaving 100 and 200.
  const auto r = Region::fromServer(json::parse(R"({"id": "12", "iso_code": "HK", "country_name": "香港",
      "icon": "🇭🇰", "icon_url": null, "level_desc": "免费", "sort": "3", "auto_choose": "1",
      "is_auto_selected": true, "created_at": 5, "groups": [100, "200", "x", -3]})"),
                                    RegionSource::free);
  EXPECT_EQ(r.id, 12);
  EXPECT_EQ(r.uid, "free_12");
  EXPECT_EQ(r.isoCode, "HK");
  EXPECT_EQ(r.countryName, "香港");
  EXPECT_EQ(r.icon, "🇭🇰");
  EXPECT_FALSE(r.iconUrl);
  EXPECT_EQ(r.levelDesc, (app::LevelDesc{"免费", 0}));
  EXPECT_EQ(r.sort, 3);
  EXPECT_TRUE(r.autoChoose);
  EXPECT_TRUE(r.isAutoSelected);
  EXPECT_EQ(r.createdAt, "5");
  EXPECT_FALSE(r.updatedAt);
  EXPECT_EQ(r.groups, (std::vector<int>{100, 200}));

  // An id of 4.5 is no whole number, so it falls back to 0 and the uid becomes all_0. The
  // auto_choose value 2 does not count as true, and is_auto_selected does not accept the number 1.
  // Groups given as text yield an empty list.
  const auto a = Region::fromServer(json::parse(R"({"id": 4.5, "auto_choose": 2, "is_auto_selected": 1,
      "level_desc": {"name": "VIP", "type": "1"}, "groups": "100"})"),
                                    RegionSource::all);
  EXPECT_EQ(a.uid, "all_0");
  EXPECT_EQ(a.isoCode, "");
  EXPECT_FALSE(a.autoChoose);
  EXPECT_FALSE(a.isAutoSelected);
  EXPECT_FALSE(a.sort);
  EXPECT_EQ(a.levelDesc, (app::LevelDesc{"VIP", 1}));
  EXPECT_TRUE(a.groups.empty());
}

TEST(RegionTest, LevelDescForms) {
  EXPECT_EQ(app::LevelDesc::fromJson(json{{"name", "SVIP"}, {"type", 2}}), (app::LevelDesc{"SVIP", 2}));
  EXPECT_EQ(app::LevelDesc::fromJson(json{{"type", "x"}}), (app::LevelDesc{"", 0}));
  // 4294967297 is 2^32 + 1, which would turn into 1 if it were cut to 32 bits; out of range has to
  // give 0.
  EXPECT_EQ(app::LevelDesc::fromJson(json{{"type", 4294967297LL}}), (app::LevelDesc{"", 0}));
  EXPECT_EQ(app::LevelDesc::fromJson(json("会员")), (app::LevelDesc{"会员", 0}));
  EXPECT_EQ(app::LevelDesc::fromJson(json(3)), (app::LevelDesc{}));
  EXPECT_EQ((app::LevelDesc{"VIP", 1}.toJson().dump()), R"({"name":"VIP","type":1})");
}

TEST(RegionTest, SavedRecordRoundTripsExceptTheAutoFlag) {
  auto r = Region::fromServer(json::parse(R"({"id": 3, "iso_code": "JP", "country_name": "日本", "icon": "i",
      "icon_url": "http://x/i.png", "level_desc": {"name": "VIP", "type": 1}, "sort": 2, "auto_choose": 1,
      "is_auto_selected": true, "created_at": "c", "updated_at": "u", "groups": [100]})"),
                              RegionSource::all);
  const auto saved = r.toSavedJson();
  // Compares text, so the key order counts as well: uid comes first, not the alphabetical order of
  // a plain json object.
  EXPECT_EQ(saved.dump(),
            R"({"uid":"all_3","id":3,"isoCode":"JP","countryName":"日本","icon":"i","iconUrl":"http://x/i.png",)"
            R"("levelDesc":{"name":"VIP","type":1},"sort":2,"autoChoose":true,"is_auto_selected":false,)"
            R"("createdAt":"c","updatedAt":"u","groups":[100]})");
  auto back = Region::fromSavedJson(QString::fromStdString(saved.dump()));
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->isAutoSelected);
  // The saved form wrote the flag as false, so it is cleared here before the two records are
  // compared.
  r.isAutoSelected = false;
  EXPECT_EQ(*back, r);

  // The automatic entry is the exception that keeps its flag when saved.
  EXPECT_TRUE(Region::automatic().toSavedJson()["is_auto_selected"].get<bool>());
  EXPECT_EQ(Region::automatic().countryName, "自动匹配最优线路");
  EXPECT_EQ(Region::automatic().uid, "auto_0");
}

TEST(RegionTest, SavedRecordFailuresAndAlternativeKeys) {
  EXPECT_FALSE(Region::fromSavedJson(""));
  EXPECT_FALSE(Region::fromSavedJson("{not json"));
  EXPECT_FALSE(Region::fromSavedJson("[1]"));
  // A uid or isoCode of the wrong type rejects the whole record, unlike in server data.
  EXPECT_FALSE(Region::fromSavedJson(R"({"uid": 5})"));
  EXPECT_FALSE(Region::fromSavedJson(R"({"uid": "a", "isoCode": 1})"));
  const auto r = Region::fromSavedJson(R"({"uid": "free_1", "iso_code": "HK", "country_name": "香港",
      "icon_url": "u", "level_desc": "免费", "auto_choose": 1})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->isoCode, "HK");
  EXPECT_EQ(r->countryName, "香港");
  EXPECT_EQ(r->iconUrl, "u");
  EXPECT_EQ(r->levelDesc, (app::LevelDesc{"免费", 0}));
  EXPECT_TRUE(r->autoChoose);
}

TEST(RegionListsTest, DataAsListOrJsonTextOfAList) {
  const json list = json::parse(R"([{"id": 1, "iso_code": "HK"}, 5, "x", {"id": "2"}])");
  // The same list is passed once as an array and once as its JSON text. Of four elements the 5 and
  // the "x" are skipped, leaving two regions in their old order.
  for (const auto& data : {list, json(list.dump())}) {
    const auto regions = app::regionsFromData(data, RegionSource::free);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].uid, "free_1");
    EXPECT_EQ(regions[1].uid, "free_2");
  }
  EXPECT_TRUE(app::regionsFromData(json("not json"), RegionSource::all).empty());
  EXPECT_TRUE(app::regionsFromData(json::object(), RegionSource::all).empty());
  EXPECT_TRUE(app::regionsFromData(std::nullopt, RegionSource::all).empty());
}
