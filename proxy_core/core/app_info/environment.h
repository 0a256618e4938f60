#pragma once

#include <QString>

#include "runtime/error_text.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

enum class Environment { prod, dev };

inline QString environmentName(Environment e) {
  return e == Environment::prod ? QStringLiteral("prod") : QStringLiteral("dev");
}
// "Environment.prod"
inline QString toString(Environment e) { return QStringLiteral("Environment.") + environmentName(e); }

// Has no value of its own: the app's start-up overrides it.
inline const rt::Provider<Environment> environmentProvider("environmentProvider", [](rt::Ref&) -> Environment {
  throw rt::Error(QStringLiteral("override environmentProvider"));
});

}  // namespace proxy_core
