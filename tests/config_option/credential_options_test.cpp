/*
 * License keys, tokens and the WireGuard text belong in the credential store and not in the plain
 * preferences, and these tests hold the options to that. Reading the record moves old plain copies
 * across, updates go straight to the credential store, and without a usable store a write is
 * refused. The log is captured along the way to show that the secret texts stay out of it.
 */
#include <gtest/gtest.h>

#include "config_option_fixture.h"
#include "support/log_capture.h"

using namespace proxy_core;
using testing_support::await;
using testing_support::ConfigOptionFixture;

namespace {

using CredentialOptionsTest = ConfigOptionFixture;

const QString kSecret = QStringLiteral("s3cr3t-license-9f2c");
const QString kOtherSecret = QStringLiteral("0ther-token-77ab");

TEST_F(CredentialOptionsTest, ClearTextCopyIsMovedIntoTheCredentialStore) {
  // Created before open, so that messages logged during the move are caught too.
  testing_support::LogCapture log;
  open({{"warp-license-key", QVariant(kSecret)}, {"warp2-access-token", QVariant(kOtherSecret)}});
  // No separate migration call is needed: by the time the record is complete, the values have been
  // both delivered and moved.
  const auto r = record();
  EXPECT_EQ(r.warp.licenseKey, kSecret);
  EXPECT_EQ(r.warp2.accessToken, kOtherSecret);
  EXPECT_FALSE(prefs->containsKey("warp-license-key"));
  EXPECT_FALSE(prefs->containsKey("warp2-access-token"));
  EXPECT_EQ(await(credentials->read("warp-license-key")), kSecret);
  EXPECT_EQ(await(credentials->read("warp2-access-token")), kOtherSecret);
  EXPECT_FALSE(log.contains(kSecret) || log.contains(kOtherSecret)) << log.text().toStdString();
}

TEST_F(CredentialOptionsTest, CredentialStoreValueWinsAndTheStaleCopyGoes) {
  // Set before open, which then keeps this store instead of making an empty one.
  credentials = makeInMemoryCredentialStore();
  await(credentials->write("warp-access-token", kSecret));
  open({{"warp-access-token", QVariant("stale")}});
  EXPECT_EQ(record().warp.accessToken, kSecret);
  EXPECT_FALSE(prefs->containsKey("warp-access-token"));
}

TEST_F(CredentialOptionsTest, UpdatesGoToTheCredentialStoreOnly) {
  testing_support::LogCapture log;
  open();
  await(container->notifier(ConfigOptions::warpWireguardConfig)->update(kSecret));
  await(container->notifier(ConfigOptions::warp2LicenseKey)->update(kOtherSecret));
  const auto r = record();
  EXPECT_EQ(r.warp.wireguardConfig, kSecret);
  EXPECT_EQ(r.warp2.licenseKey, kOtherSecret);
  // An update to the warp2 key must not spill over into warp.
  EXPECT_TRUE(r.warp.licenseKey.isEmpty());
  EXPECT_TRUE(prefs->keys().isEmpty());
  EXPECT_EQ(await(credentials->read("warp-wireguard-config")), kSecret);
  EXPECT_EQ(await(credentials->read("warp2s-license-key")), kOtherSecret);

  // Writing the empty text (the default) removes the credential.
  await(container->notifier(ConfigOptions::warpWireguardConfig)->update(QString()));
  EXPECT_EQ(await(credentials->read("warp-wireguard-config")), std::nullopt);
  EXPECT_TRUE(record().warp.wireguardConfig.isEmpty());

  EXPECT_TRUE(log.contains("warp-wireguard-config"));  // logged by key
  EXPECT_FALSE(log.contains(kSecret) || log.contains(kOtherSecret)) << log.text().toStdString();
}

TEST_F(CredentialOptionsTest, WithoutACredentialStoreWritesAreRefusedNotKeptInClearText) {
  testing_support::LogCapture log;
  // credentials is still null here, so the false takes effect and open makes a store that cannot
  // be used.
  open({{"warp-license-key", QVariant(kSecret)}}, /*credentialsAvailable=*/false);
  // The old copy is still read (and left where it is: there is nowhere safer).
  EXPECT_EQ(record().warp.licenseKey, kSecret);
  EXPECT_EQ(prefs->getString("warp-license-key"), kSecret);

  auto holder = container->notifier(ConfigOptions::warpAccessToken);
  // write reports the refusal as false. update, run next with the same value, must complete and
  // likewise leave record and preferences without it.
  EXPECT_FALSE(await(holder->write(kOtherSecret)));
  await(holder->update(kOtherSecret));
  EXPECT_TRUE(record().warp.accessToken.isEmpty());
  EXPECT_FALSE(prefs->containsKey("warp-access-token"));
  EXPECT_FALSE(log.contains(kSecret) || log.contains(kOtherSecret)) << log.text().toStdString();
}

}  // namespace
