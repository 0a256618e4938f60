#pragma once

#include <QString>

#include "runtime/provider/provider.h"

namespace proxy_core {

// A text option that is a credential: kept in the system credential store
// under its key, never in the preferences store. A copy still found in the
// preferences store (older layouts) is read when the credential store has
// none, moved into it and removed from the preferences store. Logs name the
// key only. Its value is asynchronous because the credential store is.
class CredentialOptionNotifier : public rt::AsyncNotifier<QString> {
 public:
  using Provider = rt::AsyncNotifierProvider<CredentialOptionNotifier>;

  explicit CredentialOptionNotifier(QString key) : key_(std::move(key)) {}

  // A kept-alive provider for `key` (default: the empty text).
  static Provider create(const QString& key);

  rt::Task<QString> build() override;

  // Answers whether the credential store took the value; without a credential
  // store it answers false and the option keeps its value.
  rt::Task<bool> write(QString value);
  // Writes and, when stored, makes the value the state.
  rt::Task<void> update(QString value);

  const QString& key() const { return key_; }

 private:
  QString key_;
};

}  // namespace proxy_core
