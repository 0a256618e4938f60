#pragma once

#include "runtime/error_text.h"
#include "runtime/provider/provider.h"

namespace app {

// The app's own environment, apart from the proxy core's.
enum class Environment { prod, dev };

// Has no value of its own: the start-up overrides it with prod.
inline const rt::Provider<Environment> environmentProvider("environmentProvider", [](rt::Ref&) -> Environment {
  throw rt::Error(QStringLiteral("override environmentProvider"));
});

}  // namespace app
