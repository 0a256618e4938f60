/*
 * Supplies the control secret from the credential store, making and saving a new one when the
 * stored text is absent or malformed. If the store is unavailable or the write fails, one
 * process-wide secret serves instead.
 */
#include "app/features/connect/flow/local_control_secret.h"

#include <QRandomGenerator>

#include "proxy_core/core/secure_storage/credential_store.h"

namespace app {

namespace {

bool wellFormed(const QString& s) {
  if (s.size() != 16) return false;
  for (QChar c : s)
    if (!(c.isDigit() || (c.toLatin1() >= 'a' && c.toLatin1() <= 'z') || (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z')))
      return false;
  return true;
}

QString& processSecret() {
  // The static is filled on first use, so later calls in the process get the same secret.
  static QString secret = randomControlSecret();
  return secret;
}

}  // namespace

QString randomControlSecret() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString out;
  auto* rng = QRandomGenerator::system();
  // bounded(62) gives 0 to 61, which covers the 26 + 26 + 10 characters and leaves out the
  // terminating null.
  for (int i = 0; i < 16; ++i) out += QLatin1Char(kAlphabet[rng->bounded(62)]);
  return out;
}

rt::Task<QString> localControlSecret(std::shared_ptr<proxy_core::CredentialStore> store) {
  if (!store || !store->available()) co_return processSecret();
  const QString key = QString::fromLatin1(kControlSecretKey);
  if (auto stored = co_await store->read(key); stored && wellFormed(*stored)) co_return *stored;
  const QString fresh = randomControlSecret();
  // An unsaved secret is not handed out, because the next call would make a different one.
  if (!co_await store->write(key, fresh)) co_return processSecret();
  co_return fresh;
}

}  // namespace app
