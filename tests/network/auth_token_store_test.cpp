#include <gtest/gtest.h>

#include "app/core/network/auth_token_store.h"
#include "app/core/network/unauthorized_hook.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "support/event_loop.h"

using testing_support::await;

namespace {
const QString kKey = QStringLiteral("auth_token");
}

TEST(AuthTokenStore, KeepsTheTokenInTheCredentialStoreNotInThePreferences) {
  auto creds = proxy_core::makeInMemoryCredentialStore();
  auto prefs = proxy_core::SharedPreferences::inMemory();
  app::AuthTokenStore store;
  store.setCredentialStore(creds);
  store.setPreferences(prefs);

  EXPECT_TRUE(await(store.save(QStringLiteral("t1"))));
  EXPECT_EQ(store.current(), QStringLiteral("t1"));
  EXPECT_FALSE(prefs->containsKey(kKey));

  // A later start finds it there.
  app::AuthTokenStore restarted;
  restarted.setCredentialStore(creds);
  await(restarted.load());
  EXPECT_EQ(restarted.current(), QStringLiteral("t1"));

  EXPECT_TRUE(await(restarted.remove()));
  EXPECT_TRUE(restarted.current().isEmpty());
  EXPECT_FALSE(await(creds->read(kKey)).has_value());
}

TEST(AuthTokenStore, MovesATokenLeftInThePreferencesFileIntoTheCredentialStore) {
  auto creds = proxy_core::makeInMemoryCredentialStore();
  auto prefs = proxy_core::SharedPreferences::inMemory({{kKey, QStringLiteral("old-plain")}});
  app::AuthTokenStore store;
  store.setCredentialStore(creds);
  store.setPreferences(prefs);
  await(store.load());
  EXPECT_EQ(store.current(), QStringLiteral("old-plain"));
  EXPECT_EQ(await(creds->read(kKey)), std::optional<QString>(QStringLiteral("old-plain")));
  EXPECT_FALSE(prefs->containsKey(kKey));
}

TEST(AuthTokenStore, WithoutACredentialStoreTheTokenLivesInMemoryOnly) {
  auto prefs = proxy_core::SharedPreferences::inMemory();
  app::AuthTokenStore store;
  store.setCredentialStore(proxy_core::makeInMemoryCredentialStore(false));
  store.setPreferences(prefs);
  EXPECT_TRUE(await(store.save(QStringLiteral("mem"))));
  EXPECT_EQ(store.current(), QStringLiteral("mem"));
  EXPECT_FALSE(prefs->containsKey(kKey));
}

TEST(AuthTokenStore, ANewTokenStartsANewSignIn) {
  app::unauthorizedHandled = true;
  app::AuthTokenStore store;
  await(store.save(QString()));
  EXPECT_TRUE(app::unauthorizedHandled) << "an empty token is no sign-in";
  await(store.save(QStringLiteral("t")));
  EXPECT_FALSE(app::unauthorizedHandled);
}
