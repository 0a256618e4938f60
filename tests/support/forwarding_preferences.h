#pragma once

#include <memory>

#include "proxy_core/core/preferences/shared_preferences.h"

namespace testing_support {

// A preferences store that hands every call to another one (an in-memory
// store by default). Test stores that fail, record or throw derive from it
// and override only what they change; admit() sees every write first.
// Tests that use it link pc_preferences.
class ForwardingPreferences : public proxy_core::SharedPreferences {
 public:
  explicit ForwardingPreferences(std::shared_ptr<proxy_core::SharedPreferences> inner = inMemory())
      : inner_(std::move(inner)) {}

  QVariant get(const QString& k) const override { return inner_->get(k); }
  std::optional<QString> getString(const QString& k) const override { return inner_->getString(k); }
  std::optional<bool> getBool(const QString& k) const override { return inner_->getBool(k); }
  std::optional<qint64> getInt(const QString& k) const override { return inner_->getInt(k); }
  std::optional<double> getDouble(const QString& k) const override { return inner_->getDouble(k); }
  std::optional<QStringList> getStringList(const QString& k) const override { return inner_->getStringList(k); }
  bool containsKey(const QString& k) const override { return inner_->containsKey(k); }
  QStringList keys() const override { return inner_->keys(); }

  bool setString(const QString& k, const QString& v) override {
    return admit(Write::set, k, QStringLiteral("…")) && inner_->setString(k, v);
  }
  bool setBool(const QString& k, bool v) override {
    return admit(Write::set, k, v ? QStringLiteral("true") : QStringLiteral("false")) && inner_->setBool(k, v);
  }
  bool setInt(const QString& k, qint64 v) override {
    return admit(Write::set, k, QString::number(v)) && inner_->setInt(k, v);
  }
  bool setDouble(const QString& k, double v) override {
    return admit(Write::set, k, QString::number(v)) && inner_->setDouble(k, v);
  }
  bool setStringList(const QString& k, const QStringList& v) override {
    return admit(Write::set, k, QStringLiteral("[…]")) && inner_->setStringList(k, v);
  }
  bool remove(const QString& k) override { return admit(Write::remove, k, {}) && inner_->remove(k); }
  bool clear() override { return admit(Write::clear, {}, {}) && inner_->clear(); }

  // The store below, for set-up writes that bypass admit().
  proxy_core::SharedPreferences& inner() { return *inner_; }

 protected:
  enum class Write { set, remove, clear };
  // Whether a write goes on to the inner store (false: it fails). `shown`
  // is the value as a log may show it (texts and lists elided). May throw.
  virtual bool admit(Write, const QString& key, const QString& shown) {
    (void)key;
    (void)shown;
    return true;
  }

 private:
  std::shared_ptr<proxy_core::SharedPreferences> inner_;
};

}  // namespace testing_support
