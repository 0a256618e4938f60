#include "app/core/network/unauthorized_hook.h"

namespace app {

UnauthorizedHook onUnauthorized;
bool unauthorizedHandled = false;
RouteNavigator unauthorizedNavigator;

}  // namespace app
