/*
 * Takes the sign-in token through its life: save keeps it in memory and in the credential store,
 * load reads it back on a later start, and remove clears both. A token found in the preferences is
 * moved to the credential store by load. Where the token cannot be kept, it still serves the
 * current run and the user is told once. The notice and the unauthorizedHandled flag are
 * process-wide, so tests set or reset them before relying on them.
 */
#include <gtest/gtest.h>

#include "app/core/network/auth_token_store.h"
#include "app/core/network/sign_in_notice.h"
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
  // Only the credential store is attached to this second instance, so the loaded token cannot come
  // from the preferences or from the first one's memory.
  restarted.setCredentialStore(creds);
  await(restarted.load());
  EXPECT_EQ(restarted.current(), QStringLiteral("t1"));

  EXPECT_TRUE(await(restarted.remove()));
  EXPECT_TRUE(restarted.current().isEmpty());
  // Asks the credential store itself, since an empty current() would only prove that the memory
  // was cleared.
  EXPECT_FALSE(await(creds->read(kKey)).has_value());
}

TEST(AuthTokenStore, MovesATokenLeftInThePreferencesFileIntoTheCredentialStore) {
  auto creds = proxy_core::makeInMemoryCredentialStore();
  auto prefs = proxy_core::SharedPreferences::inMemory({{kKey, QStringLiteral("old-plain")}});
  app::AuthTokenStore store;
  store.setCredentialStore(creds);
  store.setPreferences(prefs);
  // load does the move: afterwards the credential store holds the token and the preferences entry
  // is gone.
  await(store.load());
  EXPECT_EQ(store.current(), QStringLiteral("old-plain"));
  EXPECT_EQ(await(creds->read(kKey)), std::optional<QString>(QStringLiteral("old-plain")));
  EXPECT_FALSE(prefs->containsKey(kKey));
}

TEST(AuthTokenStore, WithoutACredentialStoreTheTokenLivesInMemoryOnly) {
  auto prefs = proxy_core::SharedPreferences::inMemory();
  app::AuthTokenStore store;
  // Passing false gives a store that stands for a desktop without a keyring. The token must not
  // fall back to the preferences in that case.
  store.setCredentialStore(proxy_core::makeInMemoryCredentialStore(false));
  store.setPreferences(prefs);
  EXPECT_TRUE(await(store.save(QStringLiteral("mem"))));
  EXPECT_EQ(store.current(), QStringLiteral("mem"));
  EXPECT_FALSE(prefs->containsKey(kKey));
}

TEST(AuthTokenStore, ANewTokenStartsANewSignIn) {
  // Starts as if a lost sign-in had already been dealt with. Saving a real token clears the flag,
  // while saving an empty one leaves it set.
  app::unauthorizedHandled = true;
  app::AuthTokenStore store;
  await(store.save(QString()));
  EXPECT_TRUE(app::unauthorizedHandled) << "an empty token is no sign-in";
  await(store.save(QStringLiteral("t")));
  EXPECT_FALSE(app::unauthorizedHandled);
}

namespace {
// A keyring that is there but refuses every write.
class RefusingCredentials final : public proxy_core::CredentialStore {
 public:
  // Claims to be available, so the token store goes as far as writing and meets the refusal there.
  // This differs from the case with no keyring at all.
  bool available() const override { return true; }
  rt::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
  rt::Task<bool> write(QString, QString) override { co_return false; }
  rt::Task<bool> remove(QString) override { co_return true; }
};
}  // namespace

TEST(AuthTokenStore, ATokenTheKeyringDoesNotKeepIsToldOnceAndStillUsed) {
  const struct {
    const char* name;
    std::shared_ptr<proxy_core::CredentialStore> creds;
    // What save answers: false when a keyring is present but refuses the write, true when there is
    // none and memory is all there is.
    bool answer;
  } cases[] = {
      {"the write is refused", std::make_shared<RefusingCredentials>(), false},
      {"no keyring on this desktop", proxy_core::makeInMemoryCredentialStore(false), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Whether the notice was shown is remembered across stores, so without this reset the second
    // case would show nothing.
    app::sign_in_notice::resetForTesting();
    std::vector<QString> shown;
    app::sign_in_notice::setSink([&](const QString& text) { shown.push_back(text); });
    app::AuthTokenStore store;
    store.setCredentialStore(c.creds);
    EXPECT_EQ(await(store.save(QStringLiteral("t1"))), c.answer);
    // A second token gets the same answer but no second notice, so the list below holds a single
    // text.
    EXPECT_EQ(await(store.save(QStringLiteral("t2"))), c.answer);
    EXPECT_EQ(store.current(), QStringLiteral("t2")) << "this run goes on signed in";
    EXPECT_EQ(shown, std::vector<QString>{QString::fromUtf8(app::sign_in_notice::kNotSaved)});
    // The sink refers to the local list, which ends with this round; left in place, a later notice
    // would write into a destroyed object.
    app::sign_in_notice::setSink({});
  }
  app::sign_in_notice::resetForTesting();
}
