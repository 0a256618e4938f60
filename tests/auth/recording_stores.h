#pragma once

#include <QStringList>
#include <memory>

#include "proxy_core/core/preferences/shared_preferences.h"
#include "proxy_core/core/secure_storage/credential_store.h"

namespace auth_test {

// Writes of the preferences store and the credential store, in the order
// they happened: "set auth_logged_in=true", "remove is_guest",
// "credential write auth_token", ...
using WriteLog = std::shared_ptr<QStringList>;

class RecordingPreferences final : public proxy_core::SharedPreferences {
 public:
  explicit RecordingPreferences(WriteLog log) : log_(std::move(log)) {}

  QVariant get(const QString& k) const override { return inner_->get(k); }
  std::optional<QString> getString(const QString& k) const override { return inner_->getString(k); }
  std::optional<bool> getBool(const QString& k) const override { return inner_->getBool(k); }
  std::optional<qint64> getInt(const QString& k) const override { return inner_->getInt(k); }
  std::optional<double> getDouble(const QString& k) const override { return inner_->getDouble(k); }
  std::optional<QStringList> getStringList(const QString& k) const override { return inner_->getStringList(k); }
  bool containsKey(const QString& k) const override { return inner_->containsKey(k); }
  QStringList keys() const override { return inner_->keys(); }

  bool setString(const QString& k, const QString& v) override {
    return note(k, QStringLiteral("…")) && inner_->setString(k, v);
  }
  bool setBool(const QString& k, bool v) override {
    return note(k, v ? QStringLiteral("true") : QStringLiteral("false")) && inner_->setBool(k, v);
  }
  bool setInt(const QString& k, qint64 v) override { return note(k, QString::number(v)) && inner_->setInt(k, v); }
  bool setDouble(const QString& k, double v) override { return note(k, QString::number(v)) && inner_->setDouble(k, v); }
  bool setStringList(const QString& k, const QStringList& v) override {
    return note(k, QStringLiteral("[…]")) && inner_->setStringList(k, v);
  }
  bool remove(const QString& k) override {
    log_->append(QStringLiteral("remove ") + k);
    return inner_->remove(k);
  }
  bool clear() override { return inner_->clear(); }

 private:
  bool note(const QString& k, const QString& v) {
    log_->append(QStringLiteral("set ") + k + QLatin1Char('=') + v);
    return true;
  }
  WriteLog log_;
  std::shared_ptr<proxy_core::SharedPreferences> inner_ = inMemory();
};

class RecordingCredentials final : public proxy_core::CredentialStore {
 public:
  explicit RecordingCredentials(WriteLog log) : log_(std::move(log)) {}
  bool available() const override { return true; }
  rt::Task<std::optional<QString>> read(QString key) override { co_return co_await inner_->read(key); }
  rt::Task<bool> write(QString key, QString value) override {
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
