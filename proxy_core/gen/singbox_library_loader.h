#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "proxy_core/gen/singbox_native_library.h"

namespace proxy_core {

// Opens the engine library once per process, by absolute path from the
// application's own folder (never through the loader's search path or the
// working directory). A failed open is not remembered; the next call tries
// again. Safe from any thread.
class SingboxLibraryLoader {
 public:
  // Opens on the first call; throws rt::Error with the loader's message.
  static std::shared_ptr<SingboxNativeLibrary> library();

  // Why the library cannot be opened (the loader's message), or none when it
  // opens: a missing or damaged install, as opposed to an engine that refused
  // a configuration.
  static std::optional<QString> openProblem();

  // "<app dir>/libcore.so" ("libcore.dylib" on macOS); with QINGSUN_TEST_MODE
  // set, "<app dir>/libcore/<file>".
  static QString defaultPath();

  // Tests: open another file from now on (nullopt: back to defaultPath()).
  // Forgets the library opened so far without closing it.
  static void setPathForTesting(std::optional<QString> path);
};

}  // namespace proxy_core
