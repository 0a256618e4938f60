#pragma once

#include <QString>
#include <map>

#include "proxy_core/core/secure_storage/credential_store.h"

namespace proxy_core {

// Credentials held in memory (tests, machines without a keychain). When not
// available, reads find nothing and writes answer false.
class InMemoryCredentialStore final : public CredentialStore {
 public:
  explicit InMemoryCredentialStore(bool available) : available_(available) {}

  bool available() const override { return available_; }
  rt::Task<std::optional<QString>> read(QString key) override;
  rt::Task<bool> write(QString key, QString value) override;
  rt::Task<bool> remove(QString key) override;

 private:
  bool available_;
  std::map<QString, QString> values_;
};

}  // namespace proxy_core
