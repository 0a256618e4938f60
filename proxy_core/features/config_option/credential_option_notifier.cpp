/*
 * Keeps a credential in the credential store and clears its plain copy out of the preferences
 * store. build() asks the credential store first and falls back to the preferences, while update()
 * goes through write() and publishes the new value only if it was stored. The order matters: a
 * preferences copy is removed only after the credential store has held or accepted the value, so a
 * failed write loses nothing.
 */
#include "proxy_core/features/config_option/credential_option_notifier.h"

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/preferences/preference_provider_name.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"

namespace proxy_core {

namespace {
const Logger& log() {
  static const Logger l(QStringLiteral("CredentialOptionNotifier"));
  return l;
}
}  // namespace

// The key is captured by value, because the factory can run after the caller's reference is gone.
CredentialOptionNotifier::Provider CredentialOptionNotifier::create(const QString& key) {
  return Provider(internProviderName(key), rt::Lifetime::KeepAlive,
                  [key] { return std::make_shared<CredentialOptionNotifier>(key); });
}

rt::Task<QString> CredentialOptionNotifier::build() {
  // Held for the whole coroutine, so the notifier stays alive across each co_await.
  auto self = this->self<CredentialOptionNotifier>();
  const QString key = key_;
  auto prefs = ref().read(sharedPreferencesProvider).requireValue();
  auto credentials = ref().read(credentialStoreProvider);
  log().debug(QStringLiteral("getting credential preference [%1]").arg(key));

  const std::optional<QString> secret = co_await credentials->read(key);
  const QVariant plain = prefs->get(key);
  // An entry of another type is only warned about: it is not moved or removed here, and without a
  // secret the option reads as empty.
  const bool plainText = plain.typeId() == QMetaType::QString;
  if (plain.isValid() && !plainText)
    log().warning(QStringLiteral("error getting preference[%1]: stored %2 is not a QString")
                      .arg(key, QString::fromUtf8(plain.typeName())));
  if (secret) {
    // A stale clear-text copy must not linger next to the real one.
    if (plainText) prefs->remove(key);
    co_return *secret;
  }
  if (!plainText) co_return QString();

  const QString value = plain.toString();
  // If the move fails, the plain copy stays in place and is still returned, and the next build
  // tries again.
  if (credentials->available() && co_await credentials->write(key, value)) {
    prefs->remove(key);
    log().info(QStringLiteral("moved preference [%1] into the credential store").arg(key));
  }
  co_return value;
}

rt::Task<bool> CredentialOptionNotifier::write(QString value) {
  auto self = this->self<CredentialOptionNotifier>();
  const QString key = key_;
  auto prefs = ref().read(sharedPreferencesProvider).requireValue();
  auto credentials = ref().read(credentialStoreProvider);
  log().debug(QStringLiteral("updating credential preference [%1]").arg(key));
  if (!credentials->available()) {
    log().warning(QStringLiteral("no credential store, preference [%1] not updated").arg(key));
    co_return false;
  }
  // The empty text is the default: nothing needs keeping.
  const bool stored = value.isEmpty() ? co_await credentials->remove(key) : co_await credentials->write(key, value);
  if (!stored) {
    log().warning(QStringLiteral("error updating preference[%1]: the credential store refused it").arg(key));
    co_return false;
  }
  // Without this, build() could bring an old copy back after the credential was emptied.
  if (prefs->containsKey(key)) prefs->remove(key);
  co_return true;
}

rt::Task<void> CredentialOptionNotifier::update(QString value) {
  auto self = this->self<CredentialOptionNotifier>();
  const bool stored = co_await self->write(value);
  // The notifier may have been unmounted while the write was pending.
  if (stored && self->mounted()) self->setState(rt::AsyncValue<QString>::data(value));
}

}  // namespace proxy_core
