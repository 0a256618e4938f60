/*
 * Keeps the sign-in token in memory and mirrors it to the credential store when one is available.
 * load() fills the memory at start-up, from the store first and the preferences entry second.
 * save() and remove() change the memory before they wait for the store.
 */
#include "app/core/network/auth_token_store.h"

#include "app/core/network/sign_in_notice.h"
#include "app/core/network/unauthorized_hook.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "runtime/timeout.h"

namespace app {

namespace {
const QString kTokenKey = QString::fromLatin1(AuthTokenStore::kKey);
}

bool AuthTokenStore::storeAvailable() const { return store_ && store_->available(); }

rt::Task<bool> AuthTokenStore::load(rt::Clock& clock) {
  bool answered = true;
  if (storeAvailable()) {
    auto reading = rt::withTimeout(store_->read(kTokenKey), kReadLimit, clock);
    try {
      auto stored = co_await reading;
      if (stored && !stored->isEmpty()) token_ = *stored;
    } catch (const rt::TimeoutError&) {
      answered = false;
    }
  }
  const bool reachable = answered && storeAvailable();
  if (!prefs_) co_return answered;
  auto legacy = prefs_->getString(kTokenKey);
  if (!legacy) co_return answered;
  bool moved = true;
  // A token read from the store wins over the preferences entry.
  if (token_.isEmpty() && !legacy->isEmpty()) {
    token_ = *legacy;
    if (reachable) {
      auto writing = store_->write(kTokenKey, token_);
      moved = co_await writing;
    }
  }
  // A refused write leaves the entry in place, so the next load() can try again.
  if (moved) prefs_->remove(kTokenKey);
  co_return answered;
}

rt::Task<bool> AuthTokenStore::save(QString token) {
  // Set before the first suspension, so requests made while the write is pending carry the new
  // token.
  token_ = token;
  if (!token.isEmpty()) unauthorizedHandled = false;
  // A leftover entry would be adopted by a later load() that finds no token in the store.
  if (prefs_ && prefs_->containsKey(kTokenKey)) prefs_->remove(kTokenKey);
  if (!store_) co_return true;
  // Kept in memory for this run either way; the user hears once that the
  // next start will find no sign-in.
  if (!storeAvailable()) {
    if (!token.isEmpty()) sign_in_notice::tellNotSavedOnce();
    co_return true;
  }
  const bool kept = co_await store_->write(kTokenKey, token);
  if (!kept && !token.isEmpty()) sign_in_notice::tellNotSavedOnce();
  co_return kept;
}

rt::Task<bool> AuthTokenStore::remove() {
  token_.clear();
  bool ok = true;
  if (prefs_ && prefs_->containsKey(kTokenKey)) ok = prefs_->remove(kTokenKey);
  // The store removal stands left of && so that it runs even when the preferences removal failed.
  if (storeAvailable()) ok = (co_await store_->remove(kTokenKey)) && ok;
  co_return ok;
}

}  // namespace app
