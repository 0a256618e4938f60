/*
 * Checks AppDatabase on real temporary files: opening, migration, stored forms, validation,
 * transactions with watchers, and recovery from damage. The database opens only on its first
 * statement, so a test can first prepare the file through a raw SqlConnection in a block of its
 * own, which closes it. A select or insert on the AppDatabase then opens and, if needed, migrates
 * the file. A second raw connection looks at what is really stored, without the conversions of the
 * class under test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "database/temp_database_file.h"
#include "proxy_core/core/database/app_database.h"
#include "proxy_core/core/database/schema/schema_snapshots.h"
#include "proxy_core/core/database/sql/sql_error.h"
#include "proxy_core/core/database/tables/invalid_data_error.h"
#include "support/event_loop.h"
#include "support/files.h"
#include "support/log_capture.h"

using namespace proxy_core;
using testing_support::scalar;

namespace {

// Sorted by name, so the result can be compared with a fixed list. Indexes are left out by the
// type filter.
QStringList tables(SqlConnection& c) {
  QStringList out;
  for (const auto& row : c.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;")))
    out << std::get<QString>(row.at(0));
  return out;
}

// Row i gets the id "id-i", the name "pi" and an address ending in "/i"; only row 0 is active. The
// type column is not named because version 1 has none.
void insertV1Rows(SqlConnection& c, int count) {
  for (int i = 0; i < count; ++i) {
    c.execute(QStringLiteral("INSERT INTO profile_entries (id, active, name, url, last_update, update_interval) "
                             "VALUES (?1, ?2, ?3, ?4, '2024-05-01T10:20:30.000Z', 3600);"),
              {QStringLiteral("id-%1").arg(i), std::int64_t{i == 0 ? 1 : 0}, QStringLiteral("p%1").arg(i),
               QStringLiteral("https://example.com/%1").arg(i)});
  }
}

// A valid local profile with a fixed local time, so tests can compare the stored text and the
// value read back.
ProfileEntriesCompanion localRow(const QString& id, const QString& name, bool active = false) {
  return ProfileEntriesCompanion::insert(id, ProfileType::local, active, name,
                                         QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::LocalTime));
}

}  // namespace

class AppDatabaseTest : public ::testing::Test {
 protected:
  // Declared before db, so the database is destroyed first and its path lambda still finds a
  // living file object.
  testing_support::TempDatabaseFile file;
  AppDatabase db{[this] { return file.path(); }};
};

TEST_F(AppDatabaseTest, OpensOnlyOnTheFirstStatementAndCreatesVersion3) {
  EXPECT_FALSE(file.exists());
  EXPECT_FALSE(db.isOpen());
  // An empty result, but the statement itself opens the database and creates the file and its
  // tables.
  EXPECT_FALSE(db.selectProfileEntry(ProfileEntryFilter::activeRow()));
  EXPECT_TRUE(db.isOpen());

  SqlConnection c(file.path());
  EXPECT_EQ(c.userVersion(), 3);
  EXPECT_EQ(tables(c), (QStringList{"geo_asset_entries", "profile_entries"}));
  EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM geo_asset_entries;")), 0);
}

TEST_F(AppDatabaseTest, Version1FileKeepsAllRowsAsRemoteProfiles) {
  {
    // The block closes this connection before the AppDatabase opens the file.
    SqlConnection c(file.path());
    c.execute(schema_snapshots::profileEntriesV1);
    // Created by hand so that there is an index for the migration to carry over.
    c.execute(QStringLiteral("CREATE INDEX profile_name_idx ON profile_entries (name);"));
    insertV1Rows(c, 3);
    // The version tells AppDatabase where to start. Left at SQLite's default of 0, the file would
    // carry the number of a new one.
    c.setUserVersion(1);
  }
  for (const char* id : {"id-0", "id-1", "id-2"}) {
    // The pattern is built from the last character of the id: "id-2" gives "%/2", which matches
    // only the address ending in "/2". The first of these selects runs the migration.
    auto row = db.selectProfileEntry(ProfileEntryFilter::urlLike(QStringLiteral("%/") + QString(id).right(1)));
    ASSERT_TRUE(row) << id;
    EXPECT_EQ(row->id, QString::fromLatin1(id));
    // Version 1 stored no type, so the migration has to supply one, and the old rows become
    // remote.
    EXPECT_EQ(row->type, ProfileType::remote);
    // The stored 3600 is in seconds.
    EXPECT_EQ(row->updateInterval, std::chrono::hours(1));
  }
  SqlConnection c(file.path());
  EXPECT_EQ(c.userVersion(), 3);
  EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM profile_entries;")), 3);
  EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM profile_entries WHERE type = 'remote';")), 3);
  EXPECT_EQ(tables(c), (QStringList{"geo_asset_entries", "profile_entries"}));
  // The old table's index is recreated on the rebuilt table.
  EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'profile_name_idx';")), 1);
}

TEST_F(AppDatabaseTest, Version2FileGainsTheGeoTableAndKeepsItsRows) {
  {
    SqlConnection c(file.path());
    c.execute(schema_snapshots::profileEntriesV2.arg(QStringLiteral("profile_entries")));
    // The row is local on purpose: it must stay local, unlike rows from version 1, which are
    // turned into remote ones.
    c.execute(
        QStringLiteral("INSERT INTO profile_entries (id, type, active, name, last_update) "
                       "VALUES ('a', 'local', 1, 'mine', '2024-05-01T10:20:30.000Z');"));
    c.setUserVersion(2);
  }
  auto row = db.selectProfileEntry(ProfileEntryFilter::activeRow());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->type, ProfileType::local);
  EXPECT_EQ(row->name, QStringLiteral("mine"));
  SqlConnection c(file.path());
  EXPECT_EQ(c.userVersion(), 3);
  EXPECT_TRUE(tables(c).contains(QStringLiteral("geo_asset_entries")));
}

TEST_F(AppDatabaseTest, NewerFileIsLeftAtItsVersion) {
  {
    SqlConnection c(file.path());
    c.execute(schema_snapshots::profileEntriesV2.arg(QStringLiteral("profile_entries")));
    // One above the version this code creates.
    c.setUserVersion(4);
  }
  EXPECT_FALSE(db.selectProfileEntry(ProfileEntryFilter::activeRow()));
  SqlConnection c(file.path());
  EXPECT_EQ(c.userVersion(), 4);
  // The missing table shows that neither the creation nor a migration step ran on the newer file.
  EXPECT_FALSE(tables(c).contains(QStringLiteral("geo_asset_entries")));
}

TEST_F(AppDatabaseTest, FailedRebuildLeavesTheVersion1TableIntact) {
  {
    SqlConnection c(file.path());
    // A stored row that the version-2 table refuses ("active" outside 0/1)
    // makes the copy fail half-way through the rebuild.
    c.execute(
        QStringLiteral("CREATE TABLE profile_entries (id TEXT NOT NULL PRIMARY KEY, active INTEGER NOT NULL, "
                       "name TEXT NOT NULL, url TEXT, last_update TEXT NOT NULL, update_interval INTEGER, "
                       "upload INTEGER, download INTEGER, total INTEGER, expire TEXT, web_page_url TEXT, "
                       "support_url TEXT);"));
    // Two valid rows go in ahead of the bad one, so the table also holds data that could be copied
    // before the failure.
    insertV1Rows(c, 2);
    c.execute(
        QStringLiteral("INSERT INTO profile_entries (id, active, name, last_update) VALUES ('bad', 5, 'x', "
                       "'2024-01-01T00:00:00.000Z');"));
    c.setUserVersion(1);
  }
  // The migration runs inside the first statement, so its error reaches the caller of that select.
  EXPECT_THROW(db.selectProfileEntry(ProfileEntryFilter::activeRow()), SqlError);
  EXPECT_FALSE(db.isOpen());
  SqlConnection c(file.path());
  EXPECT_EQ(c.userVersion(), 1);
  EXPECT_EQ(tables(c), (QStringList{"profile_entries"}));
  // The two valid rows and the bad one are still there, in the old table and at the old version,
  // with no leftover table from the rebuild.
  EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM profile_entries;")), 3);
}

TEST_F(AppDatabaseTest, UnknownStartingVersionFailsTheStatement) {
  {
    SqlConnection c(file.path());
    // SQLite keeps this number as a signed value, so a negative one can be stored.
    c.setUserVersion(-2);
  }
  try {
    db.selectProfileEntry(ProfileEntryFilter::activeRow());
    // Reached only if the select did not throw. An exception of another type would leave the try
    // block and fail the test as well.
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Unknown migration from -2");
  }
}

TEST_F(AppDatabaseTest, RowsRoundTripWithTheirStoredForms) {
  auto values = localRow(QStringLiteral("a"), QStringLiteral("mine"), true);
  values.type = ProfileType::remote;
  values.url = std::optional<QString>(QStringLiteral("https://example.com/sub"));
  values.updateInterval = std::optional<std::chrono::milliseconds>(std::chrono::hours(2));
  // The largest 64-bit value: it would not survive a detour through a double, which is exact only
  // up to 2 to the power 53.
  values.total = std::optional<std::int64_t>(INT64_MAX);
  values.expire = std::optional<QDateTime>(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
  db.insertProfileEntry(values);

  // Reads the columns as stored. The expected values below follow the order of this select:
  // last_update, update_interval, active, expire, type.
  SqlConnection c(file.path());
  const auto raw =
      c.select(QStringLiteral("SELECT last_update, update_interval, active, expire, type FROM profile_entries;"));
  // A local time is stored with its offset and a UTC time with a "Z", as expire shows. The
  // expected +08:00 needs a test run whose local zone is eight hours ahead of UTC.
  EXPECT_EQ(raw.at(0).at(0), SqlValue(QStringLiteral("2024-05-01T10:20:30.000 +08:00")));
  // The interval is set in milliseconds but stored in seconds: two hours are 7200000 ms and become
  // 7200.
  EXPECT_EQ(raw.at(0).at(1), SqlValue(std::int64_t{7200}));
  EXPECT_EQ(raw.at(0).at(2), SqlValue(std::int64_t{1}));
  EXPECT_EQ(raw.at(0).at(3), SqlValue(QStringLiteral("2030-01-01T00:00:00.000Z")));
  EXPECT_EQ(raw.at(0).at(4), SqlValue(QStringLiteral("remote")));

  const auto row = db.selectProfileEntry(ProfileEntryFilter::nameEquals(QStringLiteral("mine")));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->lastUpdate, values.lastUpdate.value());
  EXPECT_EQ(row->lastUpdate.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(row->updateInterval, std::chrono::hours(2));
  EXPECT_EQ(row->total, INT64_MAX);
  // upload was not set above and comes back as no value, not as 0.
  EXPECT_EQ(row->upload, std::nullopt);
}

TEST_F(AppDatabaseTest, InvalidRecordsAreRefusedAndStoreNothing) {
  // Opens the database first, so the table exists for the count at the end even though all the
  // writes in between are refused.
  EXPECT_FALSE(db.selectProfileEntry(ProfileEntryFilter::activeRow()));
  EXPECT_THROW(db.insertProfileEntry(localRow(QStringLiteral("a"), QString())), InvalidDataError);
  ProfileEntriesCompanion missing;
  // Only the name is set, so the check must complain about the absent id.
  missing.name = QStringLiteral("n");
  try {
    db.insertProfileEntry(missing);
    FAIL();
  } catch (const InvalidDataError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("id: This value was required")));
  }
  ProfileEntriesCompanion emptyName;
  // A null QString has length 0 and breaks the minimum of one character. An update goes through
  // this check too, not only an insert.
  emptyName.name = QString();
  try {
    db.updateProfileEntries(emptyName);
    FAIL();
  } catch (const InvalidDataError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("name: Must at least be 1 characters long.")));
  }
  SqlConnection c(file.path());
  EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM profile_entries;")), 0);
}

TEST_F(AppDatabaseTest, ConstraintViolationLeavesTheTableUnchanged) {
  db.insertProfileEntry(localRow(QStringLiteral("a"), QStringLiteral("one")));
  // The id repeats but the name differs, so the lookups below can tell which row survived. The
  // record itself is valid, so the refusal comes from the primary key as an SqlError and not as an
  // InvalidDataError.
  EXPECT_THROW(db.insertProfileEntry(localRow(QStringLiteral("a"), QStringLiteral("two"))), SqlError);
  EXPECT_EQ(db.selectProfileEntry(ProfileEntryFilter::nameEquals(QStringLiteral("one")))->id, QStringLiteral("a"));
  EXPECT_FALSE(db.selectProfileEntry(ProfileEntryFilter::nameEquals(QStringLiteral("two"))));
}

TEST_F(AppDatabaseTest, WatchersRunAgainOnlyAfterCommit) {
  auto stream = db.watchProfileEntry(ProfileEntryFilter::activeRow());
  std::vector<std::optional<QString>> seen;
  auto sub = stream.listen(
      [&](const std::optional<ProfileEntry>& e) { seen.push_back(e ? std::optional<QString>(e->id) : std::nullopt); });
  // Listening delivers the current result at once, without the event loop. The table is empty, so
  // that first value is empty too.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::nullopt);

  // A rolled-back transaction tells nobody.
  EXPECT_THROW(db.transaction([&] {
    // The row is active and would match the watcher's filter, so a notification that slipped out
    // before the rollback would be seen.
    db.insertProfileEntry(localRow(QStringLiteral("x"), QStringLiteral("x"), true));
    throw rt::Error(QStringLiteral("abort"));
  }),
               rt::Error);
  // Lets queued events run first; otherwise a late notification could be missed by the count
  // below.
  testing_support::drainEvents();
  EXPECT_EQ(seen.size(), 1u);

  db.transaction([&] {
    db.insertProfileEntry(localRow(QStringLiteral("a"), QStringLiteral("a"), true));
    // The inner transaction ends before the outer one, and its end must not wake the watchers.
    db.transaction([&] {
      db.updateProfileEntries(
          [] {
            ProfileEntriesCompanion p;
            p.name = QStringLiteral("renamed");
            return p;
          }(),
          QStringLiteral("a"));
    });
    EXPECT_EQ(seen.size(), 1u);  // nothing before the outer commit
  });
  // Delivery after the commit may need the event loop. The insert and the rename together are
  // expected to bring one new value, since they became visible in a single commit.
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[1], QStringLiteral("a"));
  EXPECT_FALSE(db.selectProfileEntry(ProfileEntryFilter::nameEquals(QStringLiteral("x"))));
}

TEST_F(AppDatabaseTest, UrlPatternIsABoundParameter) {
  auto values = localRow(QStringLiteral("a"), QStringLiteral("a"));
  values.url = std::optional<QString>(QStringLiteral("https://example.com/a"));
  db.insertProfileEntry(values);
  // Spliced into the SQL text, this would close the string and match all rows. As a bound value it
  // is only a pattern that fits no address.
  EXPECT_FALSE(db.selectProfileEntry(ProfileEntryFilter::urlLike(QStringLiteral("' OR 1=1 --"))));
  EXPECT_FALSE(db.selectProfileEntry(ProfileEntryFilter::urlLike(QStringLiteral("\\%"))));
  // LIKE ignores case for ASCII letters in SQLite, so EXAMPLE finds example. This also shows that
  // the row is there to be found by the two patterns above.
  EXPECT_TRUE(db.selectProfileEntry(ProfileEntryFilter::urlLike(QStringLiteral("%EXAMPLE.com%"))));
}

namespace {
// Returns the first 4196 bytes of a valid database. Forty names of 200 characters, three bytes
// each in UTF-8, make about 24000 bytes, so the cut surely loses data while the start of the file
// still looks like a database.
QByteArray validDatabaseCutShort() {
  testing_support::TempDatabaseFile whole;
  {
    AppDatabase full{[&] { return whole.path(); }};
    for (int i = 0; i < 40; ++i)
      full.insertProfileEntry(localRow(QStringLiteral("id-%1").arg(i), QString(200, QChar(u'名'))));
  }
  QFile f(whole.path());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().left(4096 + 100);
}
}  // namespace

TEST_F(AppDatabaseTest, ADamagedFileIsSetAsideOwnerOnlyAndANewOneStarts) {
  QByteArray noise(8192, '\0');
  // Looks random but is the same in each run: the first bytes are 13 and 151, which is not how an
  // SQLite file starts.
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"random bytes", noise}, {"cut short", validDatabaseCutShort()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder and database instead of the fixture's, so the set-aside files
    // of one do not count for the other.
    testing_support::TempDatabaseFile damaged;
    {
      QFile f(damaged.path());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    // Others may read the file at first (mode 0604), so the 0600 expected later proves that the
    // access was narrowed and not just kept.
    ASSERT_TRUE(QFile::setPermissions(damaged.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // Set up before the database opens, since the warning is logged during the first statement.
    testing_support::LogCapture logs;
    AppDatabase fresh{[&] { return damaged.path(); }};
    // The caller sees no error: the damage is found on opening, and the insert lands in the new
    // file.
    EXPECT_NO_THROW(fresh.insertProfileEntry(localRow(QStringLiteral("a"), QStringLiteral("一"))));
    EXPECT_TRUE(fresh.selectProfileEntry(ProfileEntryFilter::nameEquals(QStringLiteral("一"))));

    // Exactly one file must have been set aside. If not, the failure message lists what the folder
    // holds.
    const auto aside = QDir(damaged.dir.path()).entryList({"db.sqlite.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << QDir(damaged.dir.path()).entryList().join(' ').toStdString();
    QFile kept(damaged.dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old bytes are kept unchanged, so the data can still be examined or rescued.
    EXPECT_EQ(kept.readAll(), c.bytes);
    EXPECT_EQ(testing_support::fileMode(kept.fileName()), 0600u);
    EXPECT_EQ(testing_support::fileMode(damaged.path()), 0600u);
    int warnings = 0;
    // contains() gives a bool, which adds 0 or 1. The total must be 1, so the damage is reported
    // once and not again by the later select.
    for (const auto& r : logs.records()) warnings += r.message.contains(QStringLiteral("is damaged; set aside"));
    EXPECT_EQ(warnings, 1);
  }
}

TEST_F(AppDatabaseTest, ANewFileIsOwnerOnly) {
  // A select is enough to create the file; nothing has to be written by the caller.
  db.selectProfileEntry(ProfileEntryFilter::activeRow());
  EXPECT_EQ(testing_support::fileMode(file.path()), 0600u);
}
