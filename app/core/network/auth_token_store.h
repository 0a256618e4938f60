#pragma once

#include <QString>
#include <memory>

#include "runtime/clock.h"
#include "runtime/task.h"

namespace proxy_core {
class CredentialStore;
class SharedPreferences;
}  // namespace proxy_core

namespace app {

// The sign-in token ("auth_token"). It lives in the credential store, never
// in the plain preferences file, and in memory for the requests; without a
// credential store it lives in memory only.
class AuthTokenStore {
 public:
  static constexpr const char* kKey = "auth_token";

  void setCredentialStore(std::shared_ptr<proxy_core::CredentialStore> store) { store_ = std::move(store); }
  void setPreferences(std::shared_ptr<proxy_core::SharedPreferences> prefs) { prefs_ = std::move(prefs); }

  // The token the requests carry (empty when signed out).
  const QString& current() const { return token_; }

  // How long the start-up waits for the credential store's answer: a keyring
  // that never answers must not hold the first page. Generous enough for a
  // keyring daemon that the read itself starts.
  static constexpr rt::Millis kReadLimit{5000};

  // At start-up: the stored token into memory. A token that an older version
  // left in the preferences file moves into the credential store. Answers
  // false when the credential store gave no answer within kReadLimit; it then
  // counts as unavailable (no token read, none written) and a late answer is
  // dropped.
  rt::Task<bool> load(rt::Clock& clock = rt::Clock::instance());
  // At sign-in: keeps the token and starts a new sign-in (a later 401 signs
  // out again). Answers whether the credential store took it.
  rt::Task<bool> save(QString token);
  // At sign-out: forgets the token everywhere. Answers whether the removal
  // succeeded.
  rt::Task<bool> remove();

 private:
  bool storeAvailable() const;

  QString token_;
  std::shared_ptr<proxy_core::CredentialStore> store_;
  std::shared_ptr<proxy_core::SharedPreferences> prefs_;
};

}  // namespace app
