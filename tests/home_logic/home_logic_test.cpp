/*
 * Checks two pure helpers behind the home screen's display, with no container or screen. One turns
 * a measured delay and a testing flag into a text with its tones, the other turns a country code
 * into a flag. The cases sit on both sides of each limit.
 */
#include <gtest/gtest.h>

#include "app/features/common/flags/country_flag.h"
#include "app/features/home/home_logic/latency_look.h"

using Tone = app::LatencyLook::Tone;

TEST(LatencyLookTest, Thresholds) {
  // A delay of 0 or below shows as still testing even with the flag off, and with the flag on a
  // good value such as 49 is hidden. The limits are 50 and 100 for the tones, and 65000 is the
  // last delay shown as a number.
  struct Case {
    int delay;
    bool testing;
    QString text;
    Tone text_tone;
    Tone background;
  } cases[] = {
      {0, false, "测试中", Tone::primary, Tone::red},   {-1, false, "测试中", Tone::primary, Tone::red},
      {49, false, "49 ms", Tone::green, Tone::green},   {50, false, "50 ms", Tone::orange, Tone::orange},
      {99, false, "99 ms", Tone::orange, Tone::orange}, {100, false, "100 ms", Tone::red, Tone::red},
      {65000, false, "65000 ms", Tone::red, Tone::red}, {65001, false, "超时", Tone::red, Tone::red},
      {49, true, "测试中", Tone::primary, Tone::red},
  };
  for (const auto& c : cases) {
    const auto look = app::latencyLook(c.delay, c.testing);
    EXPECT_EQ(look.text, c.text) << c.delay;
    EXPECT_EQ(look.textTone, c.text_tone) << c.delay;
    EXPECT_EQ(look.backgroundTone, c.background) << c.delay;
  }
  EXPECT_TRUE(app::latencyLook(65001, false).timedOut);
  EXPECT_TRUE(app::latencyLook(65001, false).bold);
  EXPECT_FALSE(app::latencyLook(0, false).bold);
}

TEST(CountryFlagTest, OnlyTwoLettersMakeAFlag) {
  EXPECT_EQ(app::countryFlagEmoji(QStringLiteral("JP")), QStringLiteral("🇯🇵"));
  EXPECT_EQ(app::countryFlagEmoji(QStringLiteral(" us ")), QStringLiteral("🇺🇸")) << "trimmed, upper-cased";
  // Outer spaces are trimmed, but the inner one in "j p" is not. Digits and letters outside A to Z
  // give no flag, and the result is then an empty string.
  for (const char* bad : {"", "J", "JPN", "1A", "../x", "É1", "j p"})
    EXPECT_EQ(app::countryFlagEmoji(QString::fromUtf8(bad)), QString()) << bad;
}
