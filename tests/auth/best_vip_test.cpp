/*
 * Checks how the best membership is picked from a user's info list and how loosely typed answer
 * fields are read. The table runs each list through _extractBestVip at a fixed time and compares
 * level and expiry. Further tests cover lists that are missing or not lists, the two epoch units,
 * and the helpers for integers and embedded JSON objects.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "app/features/auth/state/answer_fields.h"
#include "app/features/auth/state/best_vip.h"

using app::BestVip;
using nlohmann::json;

namespace {

constexpr qint64 kNow = 1'760'000'000;  // whole seconds
constexpr qint64 kDay = 86'400;

// Formats in the machine's own time zone, as the expected results are local times, so the cases
// hold in any zone.
QString local(qint64 seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

json user(json info) { return json{{"info", std::move(info)}}; }

}  // namespace

TEST(ExtractBestVip, PrefersTheHighestActiveLevel) {
  // An active entry beats a higher expired one: level 100 ending tomorrow wins over 200 that ended
  // yesterday. With none active the highest level is still reported, with its past expiry or none
  // if unreadable. An expiry equal to kNow counts as over, and forever beats a date at the same
  // level.
  struct Case {
    const char* name;
    json info;
    BestVip expected;
  } cases[] = {
      {"expired SVIP, active VIP",
       json::array(
           {{{"vip_level", 200}, {"expire_at", kNow - kDay}}, {{"vip_level", 100}, {"expire_at", kNow + kDay}}}),
       {100, local(kNow + kDay)}},
      {"only an expired SVIP",
       json::array({{{"vip_level", 200}, {"expire_at", kNow - kDay}}}),
       {200, local(kNow - kDay)}},
      {"forever wins the tie",
       json::array({{{"vip_level", 100}, {"is_forever", 1}}, {{"vip_level", 100}, {"expire_at", kNow + kDay}}}),
       {100, QStringLiteral("forever")}},
      {"forever as text", json::array({{{"vip_level", "200"}, {"is_forever", "1"}}}), {200, QStringLiteral("forever")}},
      {"epoch milliseconds",
       json::array({{{"vip_level", 100}, {"expire_at", (kNow + kDay) * 1000}}}),
       {100, local(kNow + kDay)}},
      {"epoch seconds as text",
       json::array({{{"vip_level", 100}, {"expire_at", std::to_string(kNow + kDay)}}}),
       {100, local(kNow + kDay)}},
      {"ISO text with a blank, local time",
       json::array({{{"vip_level", 100}, {"expire_at", local(kNow + kDay).left(19).replace('T', ' ').toStdString()}}}),
       {100, local(kNow + kDay)}},
      {"ISO text with a zone",
       json::array({{{"vip_level", 100}, {"expire_at", "2099-01-01T00:00:00Z"}}}),
       {100, local(QDateTime(QDate(2099, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch())}},
      {"unreadable expiry is inactive without expiry",
       json::array({{{"vip_level", 200}, {"expire_at", "soon"}}, {{"vip_level", 50}, {"expire_at", ""}}}),
       {200, std::nullopt}},
      {"unusable levels are skipped",
       json::array({{{"vip_level", "abc"}, {"is_forever", 1}},
                    {{"vip_level", -1}, {"is_forever", 1}},
                    {{"vip_level", 150.0}, {"is_forever", 1}},
                    "x",
                    {{"vip_level", 100}, {"expire_at", kNow + 5}}}),
       {100, local(kNow + 5)}},
      {"expiring right now is not active",
       json::array({{{"vip_level", 200}, {"expire_at", kNow}}, {{"vip_level", 100}, {"expire_at", kNow + 1}}}),
       {100, local(kNow + 1)}},
      {"empty list", json::array(), {}},
  };
  for (const auto& c : cases) {
    // The time is passed in, so the results do not depend on when the test runs.
    const auto got = app::_extractBestVip(user(c.info), kNow);
    EXPECT_EQ(got.level, c.expected.level) << c.name;
    EXPECT_EQ(got.expireAt, c.expected.expireAt) << c.name;
  }
  EXPECT_EQ(app::_extractBestVip(json{{"info", "not a list"}}, kNow), BestVip{});
  EXPECT_EQ(app::_extractBestVip(json::object(), kNow), BestVip{});
}

TEST(ExtractBestVip, SecondsAndMillisecondsNameTheSameSecond) {
  // In milliseconds this is 1,900,000,000,999. The last 999 are cut off and not rounded up, which
  // leaves 1,900,000,000 seconds.
  const qint64 n = 1'900'000'000;
  EXPECT_EQ(app::_extractBestVip(user(json::array({{{"vip_level", 1}, {"expire_at", n}}})), kNow),
            app::_extractBestVip(user(json::array({{{"vip_level", 1}, {"expire_at", n * 1000 + 999}}})), kNow));
}

TEST(AnswerFields, IntegersAndObjects) {
  EXPECT_EQ(app::_asInt(json(7)), 7);
  EXPECT_EQ(app::_asInt(json("12")), 12);
  EXPECT_EQ(app::_asInt(json("1.5")), std::nullopt);
  // A floating-point number is refused even when it is whole, which is also why the level 150.0 is
  // skipped in the table above.
  EXPECT_EQ(app::_asInt(json(200.0)), std::nullopt);
  EXPECT_EQ(app::_asInt(json(nullptr)), std::nullopt);
  EXPECT_EQ(app::_tryParseJsonMap(json(R"({"a":1})")), json({{"a", 1}}));
  EXPECT_EQ(app::_tryParseJsonMap(json("[1]")), std::nullopt);
  EXPECT_EQ(app::_tryParseJsonMap(json("")), std::nullopt);
  EXPECT_EQ(app::_tryParseJsonMap(json("{broken")), std::nullopt);
  // The helper takes text alone; a value that is already an object gives nothing, so a caller has
  // to handle that case itself.
  EXPECT_EQ(app::_tryParseJsonMap(json({{"a", 1}})), std::nullopt);
}
