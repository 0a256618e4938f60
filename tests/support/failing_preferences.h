#pragma once

#include <QSet>

#include "proxy_core/core/preferences/shared_preferences.h"

namespace testing_support {

// A store whose writes of chosen keys fail, over an in-memory store or the
// one given (tests that use it link pc_preferences).
class FailingPreferences final : public proxy_core::SharedPreferences {
 public:
  explicit FailingPreferences(QSet<QString> failing, std::shared_ptr<proxy_core::SharedPreferences> inner = inMemory())
      : inner_(std::move(inner)), failing_(std::move(failing)) {}

  QVariant get(const QString& k) const override { return inner_->get(k); }
  std::optional<QString> getString(const QString& k) const override { return inner_->getString(k); }
  std::optional<bool> getBool(const QString& k) const override { return inner_->getBool(k); }
  std::optional<qint64> getInt(const QString& k) const override { return inner_->getInt(k); }
  std::optional<double> getDouble(const QString& k) const override { return inner_->getDouble(k); }
  std::optional<QStringList> getStringList(const QString& k) const override { return inner_->getStringList(k); }
  bool containsKey(const QString& k) const override { return inner_->containsKey(k); }
  QStringList keys() const override { return inner_->keys(); }

  bool setString(const QString& k, const QString& v) override {
    return !failing_.contains(k) && inner_->setString(k, v);
  }
  bool setBool(const QString& k, bool v) override { return !failing_.contains(k) && inner_->setBool(k, v); }
  bool setInt(const QString& k, qint64 v) override { return !failing_.contains(k) && inner_->setInt(k, v); }
  bool setDouble(const QString& k, double v) override { return !failing_.contains(k) && inner_->setDouble(k, v); }
  bool setStringList(const QString& k, const QStringList& v) override {
    return !failing_.contains(k) && inner_->setStringList(k, v);
  }
  bool remove(const QString& k) override { return !failing_.contains(k) && inner_->remove(k); }
  bool clear() override { return inner_->clear(); }

  // Writes that bypass the failures (test set-up).
  proxy_core::SharedPreferences& inner() { return *inner_; }

 private:
  std::shared_ptr<proxy_core::SharedPreferences> inner_;
  QSet<QString> failing_;
};

}  // namespace testing_support
