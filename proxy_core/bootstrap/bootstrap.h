#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "runtime/clock.h"
#include "runtime/provider/provider.h"
#include "runtime/task.h"

namespace proxy_core {

// The proxy core's own start-up, run once per process inside the app's
// container; fails with the first failing step's error.
rt::Task<void> lazyBootstrap(rt::ProviderContainer& container);

// One named, timed start-up step: logs "initializing [name]", then its
// duration or its error (and rethrows). A limit makes overrunning a failure.
rt::Task<void> _init(QString name, std::function<rt::Task<void>()> body, std::optional<rt::Millis> limit,
                     rt::Clock& clock);
// The same with a 1000 ms limit; any failure is logged and swallowed.
rt::Task<bool> _safeInit(QString name, std::function<rt::Task<void>()> body, rt::Clock& clock);

}  // namespace proxy_core
