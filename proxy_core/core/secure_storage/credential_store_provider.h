#pragma once

#include <memory>

#include "proxy_core/core/secure_storage/credential_store.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// The service name under which this app's credentials sit in the keychain.
inline constexpr const char* kCredentialService = "qingsun";

// The process's credential store (the system keychain); tests override it
// with makeInMemoryCredentialStore().
inline const rt::Provider<std::shared_ptr<CredentialStore>> credentialStoreProvider(
    "credentialStoreProvider",
    [](rt::Ref&) { return makeSystemCredentialStore(QString::fromUtf8(kCredentialService)); });

}  // namespace proxy_core
