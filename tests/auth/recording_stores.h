/*
 * Keeps one shared log of writes for two test stores, so a test that hands the same list to both
 * can check the order of writes across them. The preferences side adds its line when asked to
 * admit a write and then lets it through; the credential side adds its line and then passes the
 * call to an in-memory store that it owns. Credential reads go straight through and leave no line.
 */
#pragma once

#include <QStringList>
#include <memory>

#include "proxy_core/core/secure_storage/credential_store.h"
#include "support/forwarding_preferences.h"

namespace auth_test {

// Writes of the preferences store and the credential store, in the order
// they happened: "set auth_logged_in=true", "remove is_guest",
// "credential write auth_token", ...
using WriteLog = std::shared_ptr<QStringList>;

class RecordingPreferences final : public testing_support::ForwardingPreferences {
 public:
  explicit RecordingPreferences(WriteLog log) : log_(std::move(log)) {}

 protected:
  bool admit(Write w, const QString& k, const QString& shown) override {
    if (w == Write::set) log_->append(QStringLiteral("set ") + k + QLatin1Char('=') + shown);
    if (w == Write::remove) log_->append(QStringLiteral("remove ") + k);
    return true;
  }

 private:
  WriteLog log_;
};

class RecordingCredentials final : public proxy_core::CredentialStore {
 public:
  explicit RecordingCredentials(WriteLog log) : log_(std::move(log)) {}
  bool available() const override { return true; }
  rt::Task<std::optional<QString>> read(QString key) override { co_return co_await inner_->read(key); }
  rt::Task<bool> write(QString key, QString value) override {
    // Logged before the inner store is awaited, so the line stands even when that write gives
    // false. Only the key is logged, not the value.
    log_->append(QStringLiteral("credential write ") + key);
    co_return co_await inner_->write(key, value);
  }
  rt::Task<bool> remove(QString key) override {
    log_->append(QStringLiteral("credential remove ") + key);
    co_return co_await inner_->remove(key);
  }

 private:
  WriteLog log_;
  std::shared_ptr<proxy_core::CredentialStore> inner_ = proxy_core::makeInMemoryCredentialStore();
};

}  // namespace auth_test
