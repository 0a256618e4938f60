/*
 * Checks how a device id and a display name are derived from hardware data, stored in preferences
 * and kept in memory. The fixture joins a fake platform, an in-memory store and a fixed clock, and
 * most tests seed the store, call ensureInitialized() and then compare the cached values with the
 * stored ones. Stored values take priority over derived ones, and an id made without hardware data
 * comes from the clock. The last test reads real files through the Linux platform.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/core/device/device_info.h"
#include "app/core/device/linux_device_platform.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "runtime/clock.h"
#include "runtime/error_text.h"
#include "support/event_loop.h"
#include "support/failing_preferences.h"
#include "support/fake_clock.h"
#include "support/message_capture.h"

using app::DeviceInfo;
using app::DevicePlatform;
using testing_support::await;

namespace {

// Device information as a test wants it; counts its reads.
class FakePlatform final : public DevicePlatform {
 public:
  // answer returns the given hardware data, missing returns an empty optional, and failing throws
  // rt::Error, which the code under test has to survive.
  enum class Mode { answer, missing, failing };
  FakePlatform(Mode mode, QString uuid, QString model, QString host, int* reads)
      : mode_(mode), uuid_(std::move(uuid)), model_(std::move(model)), host_(std::move(host)), reads_(reads) {}

  // Counts before it branches, so a read that finds nothing or throws is counted as well.
  std::optional<Hardware> read() const override {
    ++*reads_;
    if (mode_ == Mode::missing) return std::nullopt;
    if (mode_ == Mode::failing) throw rt::Error(QStringLiteral("registry unreadable"));
    return Hardware{uuid_, model_};
  }
  QString localHostName() const override { return host_; }

 private:
  Mode mode_;
  QString uuid_, model_, host_;
  // Points to the fixture's counter, since DeviceInfo takes over the platform and the test has no
  // other way to ask it. The counter must outlive the DeviceInfo.
  int* reads_;
};

const QString kId = QStringLiteral("device_unique_id");
const QString kName = QStringLiteral("device_display_name");

class DeviceInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed time makes the fall-back id predictable: dev_ followed by these milliseconds,
    // dev_1700000000321.
    clock.setEpochMillis(1'700'000'000'321);
    rt::Clock::setInstance(&clock);
  }
  // The clock is a member of the fixture, so the global pointer has to be cleared before the
  // fixture is destroyed or it would dangle.
  void TearDown() override { rt::Clock::setInstance(nullptr); }

  // Hands over the prefs held at the time of the call, so a test that replaces prefs has to do so
  // first. Strings left out are empty, which stands for data the platform could not name.
  DeviceInfo make(FakePlatform::Mode mode, QString uuid = {}, QString model = {}, QString host = {}) {
    DeviceInfo info(std::make_unique<FakePlatform>(mode, std::move(uuid), std::move(model), std::move(host), &reads));
    info.setPreferences(prefs);
    return info;
  }

  testing_support::FakeClock clock;
  std::shared_ptr<proxy_core::SharedPreferences> prefs = proxy_core::SharedPreferences::inMemory();
  int reads = 0;
};

}  // namespace

TEST(ShortHash, OneAtATimeThirtyBitsAndLength) {
  // The last part of the id is the input's length: "A|B" ends in _3 and "|" in _1.
  const struct {
    QString input;
    QString expected;
  } cases[] = {
      {QStringLiteral("A|B"), QStringLiteral("qz_602652631_3")},
      {QStringLiteral("|"), QStringLiteral("qz_467351443_1")},
      {QString(), QStringLiteral("qz_1_0")},  // a zero hash becomes 1
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceInfo::_shortHash(c.input), c.expected) << c.input.toStdString();
  // The length counts UTF-16 code units.
  EXPECT_TRUE(DeviceInfo::_shortHash(QStringLiteral("😀")).endsWith(QStringLiteral("_2")));
}

TEST_F(DeviceInfoTest, DerivesStoresAndCachesIdAndName) {
  testing_support::MessageCapture log;
  // Uuid and model are joined with "|" before hashing, so "A" and "B" give the id of "A|B" from
  // the hash test above.
  auto info = make(FakePlatform::Mode::answer, QStringLiteral("A"), QStringLiteral("B"));
  await(info.ensureInitialized());
  EXPECT_EQ(info.deviceId(), QStringLiteral("qz_602652631_3"));
  EXPECT_EQ(info.deviceName(), QStringLiteral("B"));
  EXPECT_EQ(prefs->getString(kId), QStringLiteral("qz_602652631_3"));
  EXPECT_EQ(prefs->getString(kName), QStringLiteral("B"));
  EXPECT_TRUE(log.lines().contains(QStringLiteral("MacOs hw:A --- model:B")));
  EXPECT_TRUE(log.lines().contains(QStringLiteral("生成的deviceId:qz_602652631_3")));
}

TEST_F(DeviceInfoTest, FormsOfIdentifierAndName) {
  // An answer with empty fields still counts as an answer: it hashes "|" and names the device
  // "macOS Device", ignoring host-1. Without an answer the id comes from the clock and the name
  // from the host, with "macOS Device" as the last resort.
  const struct {
    const char* name;
    FakePlatform::Mode mode;
    QString uuid, model, host;
    QString id, deviceName;
  } cases[] = {
      {"empty identity",
       FakePlatform::Mode::answer,
       {},
       {},
       QStringLiteral("host-1"),
       QStringLiteral("qz_467351443_1"),
       QStringLiteral("macOS Device")},
      {"no native implementation",
       FakePlatform::Mode::missing,
       {},
       {},
       QStringLiteral("host-1"),
       QStringLiteral("dev_1700000000321"),
       QStringLiteral("host-1")},
      {"no host name either",
       FakePlatform::Mode::missing,
       {},
       {},
       {},
       QStringLiteral("dev_1700000000321"),
       QStringLiteral("macOS Device")},
      {"failing device information",
       FakePlatform::Mode::failing,
       {},
       {},
       QStringLiteral("h"),
       QStringLiteral("dev_1700000000321"),
       QStringLiteral("h")},
  };
  for (const auto& c : cases) {
    // Each row needs an empty store, because the id written by the row before would otherwise be
    // taken as it stands.
    prefs = proxy_core::SharedPreferences::inMemory();
    testing_support::MessageCapture log;
    auto info = make(c.mode, c.uuid, c.model, c.host);
    await(info.ensureInitialized());
    EXPECT_EQ(info.deviceId(), c.id) << c.name;
    EXPECT_EQ(info.deviceName(), c.deviceName) << c.name;
    // The fall-back id is stored too. It contains the time, so without storing it the device would
    // get a new id at the next start.
    EXPECT_EQ(prefs->getString(kId), c.id) << c.name;
    EXPECT_EQ(prefs->getString(kName), c.deviceName) << c.name;
    if (c.mode == FakePlatform::Mode::failing)
      EXPECT_TRUE(log.lines().contains(QStringLiteral("生成deviceId失败：registry unreadable"))) << c.name;
  }
}

TEST_F(DeviceInfoTest, StoredIdWithoutNameKeepsTheIdAndDerivesTheName) {
  // The id differs from what this hardware would give, so a derived id replacing it would show.
  prefs->setString(kId, QStringLiteral("qz_7_7"));
  auto info = make(FakePlatform::Mode::answer, QStringLiteral("A"), QStringLiteral("Mac14,2"));
  await(info.ensureInitialized());
  EXPECT_EQ(info.deviceId(), QStringLiteral("qz_7_7"));
  EXPECT_EQ(prefs->getString(kId), QStringLiteral("qz_7_7"));
  EXPECT_EQ(info.deviceName(), QStringLiteral("Mac14,2"));
  EXPECT_EQ(prefs->getString(kName), QStringLiteral("Mac14,2"));
}

TEST_F(DeviceInfoTest, StoredIdAndNameAreUsedAsTheyStand) {
  prefs->setString(kId, QStringLiteral("qz_7_7"));
  prefs->setString(kName, QStringLiteral("我的 Mac"));
  auto info = make(FakePlatform::Mode::answer, QStringLiteral("A"), QStringLiteral("B"));
  await(info.ensureInitialized());
  EXPECT_EQ(info.deviceId(), QStringLiteral("qz_7_7"));
  EXPECT_EQ(info.deviceName(), QStringLiteral("我的 Mac"));
  // With both values stored, the hardware is not asked at all.
  EXPECT_EQ(reads, 0);
}

TEST_F(DeviceInfoTest, AnEmptyStoredIdCountsAsAbsent) {
  // Signed requests carry the id: an empty one is derived again.
  prefs->setString(kId, QString());
  // The name is stored, so the missing id alone has to be enough to start a derivation.
  prefs->setString(kName, QStringLiteral("我的 Mac"));
  auto info = make(FakePlatform::Mode::answer, QStringLiteral("A"), QStringLiteral("B"));
  await(info.ensureInitialized());
  EXPECT_EQ(info.deviceId(), QStringLiteral("qz_602652631_3"));
  EXPECT_EQ(prefs->getString(kId), QStringLiteral("qz_602652631_3"));
}

TEST_F(DeviceInfoTest, ASecondCallReadsNothingAndChangesNothing) {
  auto info = make(FakePlatform::Mode::answer, QStringLiteral("A"), QStringLiteral("B"));
  await(info.ensureInitialized());
  const int readsAfterFirst = reads;
  // The store is changed behind the object's back: a second pass that reads it would pick up
  // "changed", and one that writes it would bring the id back.
  prefs->remove(kId);
  prefs->setString(kName, QStringLiteral("changed"));
  await(info.ensureInitialized());
  EXPECT_EQ(reads, readsAfterFirst);
  EXPECT_FALSE(prefs->containsKey(kId));
  EXPECT_EQ(prefs->getString(kName), QStringLiteral("changed"));
  EXPECT_EQ(info.deviceId(), QStringLiteral("qz_602652631_3"));
  EXPECT_EQ(info.deviceName(), QStringLiteral("B"));
}

TEST_F(DeviceInfoTest, AFailingWriteFailsInitialisation) {
  // The failing key is that of the name. Unlike a failing hardware read, which ends in a fall-back
  // id, a failed write has to reach the caller.
  prefs = std::make_shared<testing_support::FailingPreferences>(QSet<QString>{kName});
  auto info = make(FakePlatform::Mode::answer, QStringLiteral("A"), QStringLiteral("B"));
  EXPECT_THROW(await(info.ensureInitialized()), rt::Error);
}

TEST_F(DeviceInfoTest, NameBeforeInitialisationIsTheFallBack) {
  // The model "B" is available but not yet read, so the host name is given and the id stays unset.
  auto info = make(FakePlatform::Mode::answer, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("studio"));
  EXPECT_FALSE(info.deviceId().has_value());
  EXPECT_EQ(info.deviceName(), QStringLiteral("studio"));
}

TEST(LinuxDevicePlatform, MachineIdAndProductName) {
  QTemporaryDir dir;
  // Writes a file and returns its full path. The file closes when f leaves the scope, so the
  // content is flushed before the platform opens that path.
  const auto write = [&](const char* name, const QByteArray& content) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return f.fileName();
  };
  const app::LinuxDevicePlatform platform(write("machine-id", "0123456789abcdef0123456789abcdef\n"),
                                          write("product_name", "ThinkPad X1 Carbon\n"));
  const auto hw = platform.read();
  ASSERT_TRUE(hw.has_value());
  // The files end in a newline, which must not become part of the id or the model.
  EXPECT_EQ(hw->hardwareUuid, QStringLiteral("0123456789abcdef0123456789abcdef"));
  EXPECT_EQ(hw->model, QStringLiteral("ThinkPad X1 Carbon"));

  // Files that cannot be found give empty fields, not an empty optional. The difference matters to
  // DeviceInfo, which hashes "|" for the first and uses the clock for the second.
  const app::LinuxDevicePlatform missing(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("none2")));
  const auto empty = missing.read();
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->hardwareUuid.isEmpty());
  EXPECT_TRUE(empty->model.isEmpty());
}
