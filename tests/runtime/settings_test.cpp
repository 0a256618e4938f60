/*
 * Loads damaged and wrongly typed files into the shared Settings instance and checks that
 * problem() names what is wrong while well-typed members stay readable. Files are made in a
 * temporary folder owned by the fixture, which empties the instance after each test because it
 * outlives them.
 */
#include "runtime/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

// The one instance, read from each file in turn; put back empty afterwards.
class SettingsFile : public ::testing::Test {
 protected:
  void TearDown() override { rt::Settings::instance().setValues({}); }
  QString write(const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    // The destructor closes the file on return, so its bytes are written before the caller loads
    // the path. Truncating matters because each call reuses the same name.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(SettingsFile, ADamagedFileIsNamedWithWhatIsWrong) {
  QByteArray noise(512, '\0');
  // Repeatable noise, so a failure can be reproduced: the bytes start 7, 138, 13. As 131 is odd,
  // the 512 bytes hold each byte value twice.
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131 + 7) % 256);
  // The files are made by functions called inside the loop because several cases write the same
  // settings.json; made up front, the last one would overwrite the others.
  const struct {
    const char* name;
    std::function<QString()> make;
    const char* says;
  } cases[] = {
      {"missing", [&] { return dir.filePath(QStringLiteral("none.json")); }, "is missing"},
      {"a folder",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("folder.json"));
         return dir.filePath(QStringLiteral("folder.json"));
       },
       "is a folder"},
      {"cut short", [&] { return write(R"({"api_base_url": "http://127.0.0.1:8080", "app_k)"); }, "is not JSON"},
      {"random bytes", [&] { return write(noise); }, "is not JSON"},
      {"a list", [&] { return write(R"(["api_base_url"])"); }, "is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = c.make();
    auto& settings = rt::Settings::instance();
    settings.load(path);
    EXPECT_TRUE(settings.problem().contains(path)) << settings.problem().toStdString();
    EXPECT_TRUE(settings.problem().contains(QString::fromUtf8(c.says))) << settings.problem().toStdString();
    EXPECT_FALSE(settings.has(QStringLiteral("api_base_url")));
  }
}

TEST_F(SettingsFile, MembersOfTheWrongTypeAreNamedAndLeftOut) {
  auto& settings = rt::Settings::instance();
  // One number among the strings is enough for resolvers to count as wrongly typed.
  settings.load(write(R"({"api_base_url": {"host": "x"}, "app_key": null, "resolvers": ["1.1.1.1", 2],
                          "api_secret": "abc", "port": 80, "dns": ["8.8.8.8"]})"));
  EXPECT_TRUE(settings.problem().contains(QStringLiteral("wrong type: api_base_url, app_key, resolvers")))
      << settings.problem().toStdString();
  EXPECT_FALSE(settings.has(QStringLiteral("api_base_url")));
  EXPECT_EQ(settings.text(QStringLiteral("api_secret")), QStringLiteral("abc"));
  EXPECT_EQ(settings.integer(QStringLiteral("port")), 80);
  EXPECT_EQ(settings.list(QStringLiteral("dns")), QStringList{QStringLiteral("8.8.8.8")});

  // A good file loaded into the same instance must also clear the problem left by the one before.
  settings.load(write(R"({"api_base_url": "http://127.0.0.1:8080"})"));
  EXPECT_TRUE(settings.problem().isEmpty()) << settings.problem().toStdString();
}

}  // namespace
