/*
 * Runs the profile DAO against a SQLite file in a temporary directory. Changes go in as
 * companions, where an unset field leaves its column alone, and results are read back through the
 * DAO, the database object or a second connection. The central rule is that inserts, edits and
 * deletes leave at most one active row. Partial edits, lookups and the stream of the active
 * profile are covered as well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <random>

#include "proxy_core/core/database/sql/sql_connection.h"
#include "proxy_core/features/profile/data/profile_dao.h"
#include "support/event_loop.h"

using namespace proxy_core;
using testing_support::await;

namespace {

// The address decides the type: without one the row is local and its url column stays unset. The
// name is built from the id, so "a" is stored as "Name a".
ProfileEntriesCompanion row(const QString& id, bool active, const QString& url = {}) {
  auto c =
      ProfileEntriesCompanion::insert(id, url.isEmpty() ? ProfileType::local : ProfileType::remote, active,
                                      QStringLiteral("Name ") + id, QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
  if (!url.isEmpty()) c.url = std::optional<QString>(url);
  return c;
}

ProfileEntriesCompanion activePatch(bool active) {
  ProfileEntriesCompanion p;
  p.active = active;
  return p;
}

}  // namespace

class ProfileDaoTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Initialisation follows declaration order: the path needs the directory, the database reads the
  // path, and the DAO needs the database.
  QString path = QDir(dir.path()).filePath(QStringLiteral("db.sqlite"));
  std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>([this] { return path; });
  ProfileDao dao{db};

  // Counts over a separate connection, so it sees what reached the file. Unlike activeId, it would
  // expose a second active row.
  std::int64_t activeRows() {
    SqlConnection c(path);
    return std::get<std::int64_t>(
        c.select(QStringLiteral("SELECT COUNT(*) FROM profile_entries WHERE active = 1;")).at(0).at(0));
  }
  std::optional<QString> activeId() {
    auto e = db->selectProfileEntry(ProfileEntryFilter::activeRow());
    return e ? std::optional<QString>(e->id) : std::nullopt;
  }
};

TEST_F(ProfileDaoTest, InsertsKeepAtMostOneActiveRow) {
  await(dao.insert(row("a", true)));
  await(dao.insert(row("b", false)));
  EXPECT_EQ(activeId(), QStringLiteral("a"));
  await(dao.insert(row("c", true)));
  EXPECT_EQ(activeId(), QStringLiteral("c"));
  EXPECT_EQ(activeRows(), 1);
}

TEST_F(ProfileDaoTest, AtMostOneActiveRowAfterAnySequence) {
  // A fixed seed repeats the same sequence in each run, so a failing step can be reproduced.
  std::mt19937 random(20240501);
  std::vector<QString> ids;
  for (int step = 0; step < 200; ++step) {
    // An empty list forces an insert, because the other operations take a remainder by the list's
    // size and would divide by zero.
    const int op = ids.empty() ? 0 : static_cast<int>(random() % 4);
    const bool active = random() % 2;
    if (op == 0) {
      ids.push_back(QStringLiteral("id%1").arg(step));
      await(dao.insert(row(ids.back(), active)));
    } else if (op == 1) {
      await(dao.edit(ids[random() % ids.size()], activePatch(active)));
    } else if (op == 2) {
      ProfileEntriesCompanion rename;
      rename.name = QStringLiteral("renamed %1").arg(step);
      await(dao.edit(ids[random() % ids.size()], rename));
    } else {
      // The index is kept so the same id leaves both the table and the list; later edits then pick
      // only existing rows.
      const auto at = random() % ids.size();
      await(dao.deleteById(ids[at]));
      ids.erase(ids.begin() + static_cast<long>(at));
    }
    ASSERT_LE(activeRows(), 1) << "after step " << step;
  }
}

TEST_F(ProfileDaoTest, EditWithoutActiveKeepsFlagsAndStampsTheTime) {
  await(dao.insert(row("a", true)));
  await(dao.insert(row("b", false)));
  // The helper dates rows to 2020, so only a fresh stamp passes. The second of slack tolerates a
  // stored time without fractions.
  const auto before = QDateTime::currentDateTime().addSecs(-1);
  ProfileEntriesCompanion patch;
  patch.total = std::optional<std::int64_t>(5);
  await(dao.edit(QStringLiteral("b"), patch));
  EXPECT_EQ(activeId(), QStringLiteral("a"));
  const auto b = db->selectProfileEntry(ProfileEntryFilter::nameEquals(QStringLiteral("Name b")));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->total, 5);
  EXPECT_GE(b->lastUpdate, before);
}

TEST_F(ProfileDaoTest, LookupsByNameAndAddress) {
  await(dao.insert(row("a", false, QStringLiteral("https://sub.example.com/path?token=abc"))));
  await(dao.insert(row("b", false, QStringLiteral("https://other.example.com/x_y"))));
  struct Case {
    const char* url;
    std::optional<QString> id;
  };
  // Addresses match by substring, and pattern characters count literally. As wildcards, "x%y"
  // would match "x_y" and "sub_example" would match "sub.example".
  const Case cases[] = {
      {"sub.example.com/path", QStringLiteral("a")},
      {"SUB.EXAMPLE.COM", QStringLiteral("a")},  // ASCII case ignored
      {"x_y", QStringLiteral("b")},
      {"%", std::nullopt},  // no wildcard widens the match
      {"x%y", std::nullopt},
      {"sub_example", std::nullopt},
      {"\\", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto found = await(dao.getByUrl(QString::fromLatin1(c.url)));
    EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.id);
  }
  EXPECT_TRUE(await(dao.getByName(QStringLiteral("Name a"))));
  // Names, unlike addresses, are compared with case.
  EXPECT_FALSE(await(dao.getByName(QStringLiteral("name a"))));
}

TEST_F(ProfileDaoTest, WatchingTheActiveRow) {
  std::vector<std::optional<QString>> seen;
  auto sub = dao.watchActiveProfile().listen(
      [&](const std::optional<ProfileEntry>& e) { seen.push_back(e ? std::optional<QString>(e->id) : std::nullopt); });
  // Listening delivers the current value at once, here null for the empty table, before any event
  // is processed.
  ASSERT_EQ(seen, (std::vector<std::optional<QString>>{std::nullopt}));
  await(dao.insert(row("a", true)));
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.size() == 2; }));
  await(dao.insert(row("b", false)));
  await(dao.edit(QStringLiteral("b"), activePatch(true)));
  // Inserting the inactive "b" may or may not emit again, so from here the waits look at the last
  // value and not at the count.
  ASSERT_TRUE(testing_support::processUntil([&] { return seen.back() == QStringLiteral("b"); }));
  await(dao.deleteById(QStringLiteral("b")));
  ASSERT_TRUE(testing_support::processUntil([&] { return !seen.back().has_value(); }));
  EXPECT_EQ(seen.front(), std::nullopt);
  EXPECT_EQ(seen.at(1), QStringLiteral("a"));
}
