#pragma once

#include <QSet>

#include "support/forwarding_preferences.h"

namespace testing_support {

// A store whose writes of chosen keys fail (clearing it still works), over
// an in-memory store or the one given.
class FailingPreferences final : public ForwardingPreferences {
 public:
  explicit FailingPreferences(QSet<QString> failing, std::shared_ptr<proxy_core::SharedPreferences> inner = inMemory())
      : ForwardingPreferences(std::move(inner)), failing_(std::move(failing)) {}

 protected:
  bool admit(Write w, const QString& key, const QString&) override {
    return w == Write::clear || !failing_.contains(key);
  }

 private:
  QSet<QString> failing_;
};

}  // namespace testing_support
