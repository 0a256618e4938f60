#pragma once

#include <QString>
#include <memory>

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

  // At start-up: the stored token into memory. A token that an older version
  // left in the preferences file moves into the credential store.
  rt::Task<void> load();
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
