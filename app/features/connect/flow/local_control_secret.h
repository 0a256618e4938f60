#pragma once

#include <QString>
#include <memory>

#include "runtime/task.h"

namespace proxy_core {
class CredentialStore;
}

namespace app {

// The secret of the engine's local control interface: 16 letters and digits
// made at random once per installation and kept in the credential store
// (per process when the machine has no credential store).
rt::Task<QString> localControlSecret(std::shared_ptr<proxy_core::CredentialStore> store);

inline constexpr const char* kControlSecretKey = "clash-api-secret";

QString randomControlSecret();

}  // namespace app
