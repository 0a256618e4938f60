#include "app/core/network/unauthorized_interceptor.h"

#include <QDebug>

#include "app/core/network/dio_client.h"
#include "app/core/network/unauthorized_hook.h"
#include "proxy_core/core/preferences/shared_preferences.h"

namespace app {

rt::Task<HttpError> UnauthorizedInterceptor::onError(HttpError error) {
  if (!error.answer || error.answer->statusCode != 401 || unauthorizedHandled) co_return error;
  // A late answer to a request of an earlier sign-in does not end this one.
  const QString& token = client_.authToken().current();
  const QString current = token.isEmpty() ? QString() : QStringLiteral("Bearer ") + token;
  if (error.request.headers.value(QStringLiteral("Authorization")) != current) co_return error;
  // Set before the first await: concurrent 401s see it and pass by.
  unauthorizedHandled = true;

  if (onUnauthorized) {
    try {
      co_await onUnauthorized();
    } catch (...) {
    }
  }
  co_await clearSignIn();
  if (onForcedSignOut) {
    try {
      onForcedSignOut();
    } catch (...) {
    }
  }
  if (unauthorizedNavigator) {
    try {
      unauthorizedNavigator(QStringLiteral("/login"));
    } catch (...) {
    }
  }
  co_return error;
}

rt::Task<void> UnauthorizedInterceptor::clearSignIn() {
  const auto prefs = client_.preferences();
  if (!prefs) {
    co_await client_.authToken().remove();
    co_return;
  }
  if (!prefs->setBool(QStringLiteral("auth_logged_in"), false)) co_return;
  if (!prefs->remove(QStringLiteral("is_guest"))) co_return;
  if (!co_await client_.authToken().remove()) co_return;
  prefs->remove(QStringLiteral("auth_user"));
}

}  // namespace app
