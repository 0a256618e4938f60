/*
 * Defines the process-wide sign-out state; callbacks start empty until installed.
 */
#include "app/core/network/unauthorized_hook.h"

namespace app {

UnauthorizedHook onUnauthorized;
bool unauthorizedHandled = false;
SignedOutListener onForcedSignOut;
RouteNavigator unauthorizedNavigator;

}  // namespace app
