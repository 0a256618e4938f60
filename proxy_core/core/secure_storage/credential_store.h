#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "runtime/task.h"

namespace proxy_core {

// The operating system's protected credential store (Secret Service on
// Linux, the keychain on macOS): a text under a key. Values never reach logs.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // False when no credential store exists on this machine.
  virtual bool available() const = 0;
  virtual rt::Task<std::optional<QString>> read(QString key) = 0;
  virtual rt::Task<bool> write(QString key, QString value) = 0;
  virtual rt::Task<bool> remove(QString key) = 0;
};

// Keychain-backed store (QtKeychain) under the service name `service`.
std::shared_ptr<CredentialStore> makeSystemCredentialStore(const QString& service);
// In-memory store for tests and for machines without a credential store
// (`available()` answers what it was given).
std::shared_ptr<CredentialStore> makeInMemoryCredentialStore(bool available = true);

}  // namespace proxy_core
