/*
 * Tests the preferences store on a real file: kinds, permissions, unusable files, failed writes
 * and a killed writer. Most tests write through one store and open the same path again, so that
 * the second store sees only what reached the disk. Two kinds of bad file are kept apart: one that
 * can be read but not decoded is moved aside and the store starts empty, while one that cannot be
 * read makes open() throw.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "proxy_core/core/preferences/shared_preferences.h"
#include "runtime/error_text.h"

using proxy_core::SharedPreferences;

namespace {

class SharedPreferencesFile : public ::testing::Test {
 protected:
  // Returns the permission bits without the file type. If stat fails, the zeroed structure gives
  // 0, which cannot pass for 0600.
  int mode() const {
    struct stat st {};
    stat(QFile::encodeName(path()).constData(), &st);
    return st.st_mode & 0777;
  }
  // The prefs directory does not exist at first, so tests that begin with open() and a write also
  // need the store to create it.
  QString path() const { return dir.filePath(QStringLiteral("prefs/shared_preferences.json")); }
  // Bypasses the store to plant arbitrary bytes. The QFile closes on return, so the content is on
  // its way to disk before the store opens the path.
  void writeRaw(const QByteArray& content) {
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  QTemporaryDir dir;
};

TEST_F(SharedPreferencesFile, KeepsTheFiveKindsAcrossReopening) {
  {
    // The inner scope ends this store's life, so the one opened after it has to load the values
    // from the file.
    auto store = SharedPreferences::open(path());
    EXPECT_TRUE(store->setString("s", "text"));
    EXPECT_TRUE(store->setBool("b", false));
    // The largest qint64 has no exact double, so a detour through floating point would change it.
    EXPECT_TRUE(store->setInt("i", std::numeric_limits<qint64>::max()));
    EXPECT_TRUE(store->setDouble("d", 3.0));
    EXPECT_TRUE(store->setStringList("l", {"a", "b"}));
    EXPECT_TRUE(store->setStringList("empty", {}));
  }
  auto store = SharedPreferences::open(path());
  EXPECT_EQ(store->get("s").typeId(), QMetaType::QString);
  EXPECT_EQ(store->getString("s"), QString("text"));
  EXPECT_EQ(store->getBool("b"), false);
  EXPECT_EQ(store->getInt("i"), std::numeric_limits<qint64>::max());
  // A whole double stays a double, not an integer.
  EXPECT_EQ(store->get("d").typeId(), QMetaType::Double);
  EXPECT_EQ(store->getDouble("d"), 3.0);
  EXPECT_EQ(store->getStringList("l"), (QStringList{"a", "b"}));
  EXPECT_EQ(store->getStringList("empty"), QStringList{});
  EXPECT_FALSE(store->get("absent").isValid());
}

TEST_F(SharedPreferencesFile, TypedReadOfAnotherKindIsEmptyButTheValueStays) {
  auto store = SharedPreferences::open(path());
  store->setBool("k", true);
  EXPECT_EQ(store->getInt("k"), std::nullopt);
  EXPECT_EQ(store->getString("k"), std::nullopt);
  EXPECT_EQ(store->get("k"), QVariant(true));
}

TEST_F(SharedPreferencesFile, RemoveAndClearPersist) {
  {
    auto store = SharedPreferences::open(path());
    store->setString("a", "1");
    store->setString("b", "2");
    EXPECT_TRUE(store->remove("a"));
    // Removing a key that is absent counts as success.
    EXPECT_TRUE(store->remove("never-there"));
  }
  EXPECT_EQ(SharedPreferences::open(path())->keys(), QStringList{"b"});
  SharedPreferences::open(path())->clear();
  EXPECT_TRUE(SharedPreferences::open(path())->keys().isEmpty());
}

TEST_F(SharedPreferencesFile, FileIsReadableOnlyByItsOwner) {
  writeRaw("{}");
  // Starts the file at 0644 to show that a write narrows the mode of an existing file; the second
  // half covers a file the store creates.
  QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  auto store = SharedPreferences::open(path());
  store->setString("k", "v");
  EXPECT_EQ(mode(), 0600);

  QFile::remove(path());
  SharedPreferences::open(path())->setString("k", "v");
  EXPECT_EQ(mode(), 0600);
}

TEST_F(SharedPreferencesFile, NonFiniteDoubleIsRefused) {
  auto store = SharedPreferences::open(path());
  // JSON has no notation for NaN or infinity, so such a value is turned away before it can reach
  // the file.
  EXPECT_FALSE(store->setDouble("d", std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(store->setDouble("d", std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(store->containsKey("d"));
  EXPECT_NO_THROW(SharedPreferences::open(path()));
}

TEST_F(SharedPreferencesFile, UndecodableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // The last two are valid JSON but hold a nested object and a mixed list, neither of which is one
  // of the five kinds.
  const QList<QByteArray> contents{"{\"a\": tru", "[1, 2]", "", "{\"nested\": {\"x\": 1}}", "{\"mixed\": [\"a\", 1]}"};
  for (const auto& content : contents) {
    SCOPED_TRACE(content.toStdString());
    writeRaw(content);
    // The file is made readable to group and others, so the copy set aside must have lost those
    // rights.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    auto store = SharedPreferences::open(path());
    ASSERT_TRUE(store->setAsideFile().has_value());
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_EQ(QFile::permissions(*store->setAsideFile()) & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "it may hold the user's settings";
    QFile aside(*store->setAsideFile());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), content);
    aside.remove();
    // The file was moved, not copied: its bytes are in the aside file and the original path is
    // free again.
    EXPECT_FALSE(QFile::exists(path()));
  }
}

TEST_F(SharedPreferencesFile, UnreadableFileFailsAndIsLeftAlone) {
  // Root passes the permission check below, so the open would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  writeRaw("{\"k\": \"v\"}");
  QFile::setPermissions(path(), QFile::WriteOwner);
  // Starting empty here would let the next write replace settings that are merely unreadable for
  // now. Once the permission returns, the value is still there.
  EXPECT_THROW(SharedPreferences::open(path()), rt::Error);
  QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(SharedPreferences::open(path())->getString("k"), QString("v"));
}

TEST_F(SharedPreferencesFile, FailedWriteLeavesTheStoreUnchanged) {
  auto store = SharedPreferences::open(path());
  store->setString("k", "old");
  // A directory where the file should go makes every write fail.
  QFile::remove(path());
  QDir().mkpath(path());
  EXPECT_FALSE(store->setString("k", "new"));
  EXPECT_FALSE(store->remove("k"));
  // A refused change must not show in memory either, or the running program would disagree with
  // what it finds after a restart.
  EXPECT_EQ(store->getString("k"), QString("old"));
}

// A process killed in the middle of writes leaves a file holding one
// complete version: never a torn or empty one.
TEST_F(SharedPreferencesFile, SurvivesACrashDuringAWrite) {
  {
    // Version 0 with a payload of "0" digits satisfies the check at the end of a round before any
    // child has written.
    auto store = SharedPreferences::open(path());
    store->setInt("n", 0);
    store->setString("payload", QString(20000, QChar('0')));
  }
  for (int round = 0; round < 5; ++round) {
    // The pipe tells the parent when the child has completed three versions. The child goes on
    // writing, so the kill arrives at an arbitrary point of its loop.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      auto store = SharedPreferences::open(path());
      // Each round continues from the version that survived the previous kill.
      const auto start = *store->getInt("n");
      const pid_t parent = getppid();
      for (qint64 n = start + 1;; ++n) {
        if (getppid() != parent) _exit(0);  // the test went away without killing us
        // The payload repeats the last digit of n, so version 12 is 20000 times "2".
        const QChar digit(char16_t(u'0' + n % 10));
        store->setString("payload", QString(20000, digit));
        store->setInt("n", n);
        if (n == start + 3) (void)!write(ready[1], "x", 1);
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking forever.
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so the child gets no chance to finish or clean up a write.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that nothing writes to the file while it is
    // checked.
    waitpid(child, &status, 0);

    auto store = SharedPreferences::open(path());
    ASSERT_FALSE(store->setAsideFile().has_value()) << "torn file after round " << round;
    const auto n = store->getInt("n");
    const auto payload = store->getString("payload");
    ASSERT_TRUE(n && payload);
    ASSERT_EQ(payload->size(), 20000);
    // "n" is written after "payload", so the payload is of n or of n + 1.
    const QChar digit = payload->at(0);
    // For n = 9 the payload may be all "9", or all "0" if the kill fell between the two writes,
    // since (9 + 1) % 10 is 0.
    EXPECT_TRUE(digit == QChar(char16_t(u'0' + *n % 10)) || digit == QChar(char16_t(u'0' + (*n + 1) % 10))) << *n;
    // A single other digit would mean that two versions were mixed in one file.
    EXPECT_EQ(payload->count(digit), 20000);
  }
}

TEST(SharedPreferencesInMemory, TakesInitialValuesAndPersistsNothing) {
  // The initial 6450 is a plain int, not a qint64, and still reads through getInt.
  auto store = SharedPreferences::inMemory({{"i", QVariant(6450)}, {"s", QVariant("tun")}});
  EXPECT_EQ(store->getInt("i"), 6450);
  EXPECT_EQ(store->getString("s"), QString("tun"));
  EXPECT_TRUE(store->setBool("b", true));
  EXPECT_TRUE(store->filePath().isEmpty());
}

}  // namespace
