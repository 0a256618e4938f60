/*
 * Exercises a single typed preference on top of an in-memory store, without providers. Reading
 * fetches the stored form, converts it if a mapFrom is given, asks the validator, and falls back
 * to the default when a step fails. Writing validates first, converts with mapTo and then stores.
 * The captured log is checked as well, because a fallback on read is otherwise invisible to the
 * caller.
 */
#include <gtest/gtest.h>

#include "proxy_core/core/preferences/preferences_entry.h"
#include "support/event_loop.h"
#include "support/log_capture.h"

using proxy_core::PreferencesEntry;
using proxy_core::SharedPreferences;
using testing_support::await;
using testing_support::LogCapture;

namespace {

TEST(PreferencesEntryRead, AbsentKeyGivesTheDefaultAndStillAsksTheValidator) {
  auto store = SharedPreferences::inMemory();
  QList<qint64> asked;
  // The validator records each value it is given. The single 9000 in the list shows that the
  // default passes through it too, exactly once.
  PreferencesEntry<qint64> entry(store, "mtu", 9000, {.validator = [&](const qint64& v) {
                                   asked << v;
                                   return true;
                                 }});
  LogCapture log;
  EXPECT_EQ(entry.read(), 9000);
  EXPECT_EQ(asked, QList<qint64>{9000});
  EXPECT_TRUE(log.contains("getting persisted preference [mtu](qint64)"));
}

// What a stored value reads as, and whether a warning says why.
struct ReadCase {
  const char* name;
  QVariant stored;
  qint64 expected;
  // False for a value the validator turns down: its kind is right, so the default is returned
  // without a warning.
  bool warns;
};

// The kinds are matched strictly: the text "1400" and even the whole double 1400.0 are not turned
// into an integer.
TEST(PreferencesEntryRead, StoredValuesTable) {
  const std::vector<ReadCase> cases{
      {"integer", QVariant(qint64(1400)), 1400, false},
      {"boolean under an integer key", QVariant(true), 9000, true},
      {"text under an integer key", QVariant("1400"), 9000, true},
      {"double under an integer key", QVariant(1400.0), 9000, true},
      {"rejected by the validator", QVariant(qint64(-1)), 9000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = SharedPreferences::inMemory({{"mtu", c.stored}});
    PreferencesEntry<qint64> entry(store, "mtu", 9000, {.validator = [](const qint64& v) { return v > 0; }});
    LogCapture log;
    EXPECT_EQ(entry.read(), c.expected);
    // Warnings are counted rather than searched for, so a second warning for one read would fail
    // the test.
    int warnings = 0;
    for (const auto& r : log.records()) {
      // A read also logs an ordinary line about getting the preference, which must not count as a
      // warning.
      if (!r.message.startsWith("error getting preference[mtu]: ")) continue;
      ++warnings;
      EXPECT_EQ(r.level, proxy_core::LogLevel::Warning);
      EXPECT_TRUE(r.error.has_value());
    }
    EXPECT_EQ(warnings, c.warns ? 1 : 0) << log.text().toStdString();
  }
}

TEST(PreferencesEntryRead, ListOfTextsReadsAsTheList) {
  auto store = SharedPreferences::inMemory({{"l", QVariant(QStringList{"a", "b"})}});
  // The default is an empty list, so a silent fallback could not pass for the stored one.
  PreferencesEntry<QStringList> entry(store, "l", {});
  EXPECT_EQ(entry.read(), (QStringList{"a", "b"}));
}

TEST(PreferencesEntryRead, ConversionFromTheStoredForm) {
  auto store = SharedPreferences::inMemory({{"good", QVariant("7")}, {"bad", QVariant("x")}, {"kind", QVariant(true)}});
  int calls = 0;
  // Throws for text that is not a number. The entry catches this on reading: "x" gives the default
  // 1 and a warning carrying the thrown message.
  auto mapFrom = [&](const QString& s) -> qint64 {
    ++calls;
    bool ok = false;
    const auto n = s.toLongLong(&ok);
    if (!ok) throw rt::Error("not a number: " + s);
    return n;
  };
  auto make = [&](const QString& key) {
    // The first type is what callers see, the second what the store holds. A stored boolean is not
    // a QString, so the key "kind" ends at the default as well.
    return PreferencesEntry<qint64, QString>(store, key, 1, {.mapFrom = mapFrom});
  };
  LogCapture log;
  EXPECT_EQ(make("good").read(), 7);
  EXPECT_EQ(make("bad").read(), 1);
  EXPECT_TRUE(log.contains("error getting preference[bad]: not a number: x"));
  EXPECT_EQ(make("kind").read(), 1);
  EXPECT_TRUE(log.contains("error getting preference[kind]: "));
  // The earlier reads have raised the counter, so it is reset before the absent key is read.
  calls = 0;
  EXPECT_EQ(make("absent").read(), 1);
  EXPECT_EQ(calls, 0);  // the default is not converted
}

TEST(PreferencesEntryWrite, StoresTheConvertedForm) {
  auto store = SharedPreferences::inMemory();
  // Multiplying by ten makes the two forms differ: 4 is written, "40" is stored, and the log shows
  // the stored form.
  PreferencesEntry<qint64, QString> entry(store, "k", 1,
                                          {.mapFrom = [](const QString& s) { return s.toLongLong(); },
                                           .mapTo = [](const qint64& v) { return QString::number(v * 10); }});
  LogCapture log;
  EXPECT_TRUE(await(entry.write(4)));
  EXPECT_EQ(store->getString("k"), QString("40"));
  EXPECT_TRUE(log.contains("updating preference [k](qint64) to [40]"));
}

TEST(PreferencesEntryWrite, RejectedValueIsNotStored) {
  auto store = SharedPreferences::inMemory({{"port", QVariant(qint64(80))}});
  PreferencesEntry<qint64> entry(store, "port", 1, {.validator = [](const qint64& v) { return v > 0 && v < 65536; }});
  LogCapture log;
  // 65536 is the first value above the accepted range. Refusal is a false result, not an
  // exception, and the old 80 stays in place.
  EXPECT_FALSE(await(entry.write(65536)));
  EXPECT_EQ(store->getInt("port"), 80);
  EXPECT_TRUE(log.contains("invalid value [65536] for preference [port](qint64)"));
}

TEST(PreferencesEntryWrite, StoredFormOfAnUnsupportedKindFailsWithInvalidType) {
  auto store = SharedPreferences::inMemory();
  // A map is not a kind the store can hold. The conversion itself succeeds, and the write then
  // ends with false and a log line.
  PreferencesEntry<QString, QVariantMap> entry(store, "m", {},
                                               {.mapFrom = [](const QVariantMap&) { return QString(); },
                                                .mapTo =
                                                    [](const QString& s) {
                                                      return QVariantMap{{"v", s}};
                                                    }});
  LogCapture log;
  EXPECT_FALSE(await(entry.write("x")));
  EXPECT_FALSE(store->containsKey("m"));
  EXPECT_TRUE(log.contains("error updating preference[m]: Invalid Type"));
}

TEST(PreferencesEntryWrite, FailingConversionFailsTheWrite) {
  auto store = SharedPreferences::inMemory();
  PreferencesEntry<qint64, QString> entry(
      store, "k", 1,
      {.mapFrom = [](const QString& s) { return s.toLongLong(); },
       .mapTo = [](const qint64&) -> QString { throw rt::Error("cannot convert"); }});
  // Unlike on reading, an exception from the conversion reaches whoever awaits the write, and
  // nothing has been stored by then.
  EXPECT_THROW(await(entry.write(3)), rt::Error);
  EXPECT_FALSE(store->containsKey("k"));
}

}  // namespace
