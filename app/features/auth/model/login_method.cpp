/*
 * Names the log-in mode for printing; whatever is not verification prints as password.
 */
#include "app/features/auth/model/login_method.h"

namespace app {

QString toString(LoginMethod method) {
  return method == LoginMethod::verification ? QStringLiteral("LoginMethod.verification")
                                             : QStringLiteral("LoginMethod.password");
}

}  // namespace app
