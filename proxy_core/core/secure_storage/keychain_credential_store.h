#pragma once

#include <QString>

#include "proxy_core/core/secure_storage/credential_store.h"

namespace QKeychain {
class Job;
}

namespace proxy_core {

// Credentials in the system keychain through QtKeychain. Never falls back to
// QtKeychain's plain-text storage. Once a job reports that no keychain
// backend exists, available() answers false and writes answer false.
class KeychainCredentialStore final : public CredentialStore {
 public:
  explicit KeychainCredentialStore(QString service);

  bool available() const override { return *backendPresent_; }
  rt::Task<std::optional<QString>> read(QString key) override;
  rt::Task<bool> write(QString key, QString value) override;
  rt::Task<bool> remove(QString key) override;

 private:
  // Marks the backend missing when the job's error says so.
  static void noteBackend(const QKeychain::Job& job, bool* backendPresent);

  QString service_;
  // Shared with running jobs, which may outlive a call's caller.
  std::shared_ptr<bool> backendPresent_ = std::make_shared<bool>(true);
};

}  // namespace proxy_core
