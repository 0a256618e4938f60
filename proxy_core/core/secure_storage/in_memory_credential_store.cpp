/*
 * Keeps credentials in a map that lives as long as the store object; each operation checks
 * availability before touching it.
 */
#include "proxy_core/core/secure_storage/in_memory_credential_store.h"

namespace proxy_core {

rt::Task<std::optional<QString>> InMemoryCredentialStore::read(QString key) {
  if (!available_) co_return std::nullopt;
  auto it = values_.find(key);
  if (it == values_.end()) co_return std::nullopt;
  // A copy: QCoro's co_return moves from any non-const lvalue it is given.
  co_return std::optional<QString>(it->second);
}

rt::Task<bool> InMemoryCredentialStore::write(QString key, QString value) {
  if (!available_) co_return false;
  // An existing value under the same key is replaced.
  values_[key] = value;
  co_return true;
}

rt::Task<bool> InMemoryCredentialStore::remove(QString key) {
  if (!available_) co_return false;
  // Erasing an absent key does nothing and still answers true, as the keychain store does.
  values_.erase(key);
  co_return true;
}

std::shared_ptr<CredentialStore> makeInMemoryCredentialStore(bool available) {
  return std::make_shared<InMemoryCredentialStore>(available);
}

}  // namespace proxy_core
