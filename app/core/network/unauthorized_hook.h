#pragma once

#include <QString>
#include <functional>

#include "runtime/task.h"

namespace app {

// Installed by the app's entry point: what a forced sign-out does first
// (abort the VPN connection). Its errors are ignored.
using UnauthorizedHook = std::function<rt::Task<void>()>;
extern UnauthorizedHook onUnauthorized;

// Whether the current sign-in was already ended by a 401 answer. Storing a
// new sign-in token sets it back to false.
extern bool unauthorizedHandled;

// Told once a forced sign-out cleared the stored sign-in and before the
// router goes to "/login": the sign-in state holder resets itself here, so
// the log-in page does not see the ended sign-in. Its errors are ignored.
using SignedOutListener = std::function<void()>;
extern SignedOutListener onForcedSignOut;

// How the forced sign-out reaches the router ("/login"); the router installs
// it. Its errors are ignored.
using RouteNavigator = std::function<void(const QString& location)>;
extern RouteNavigator unauthorizedNavigator;

}  // namespace app
