#pragma once

#include "runtime/clock.h"
#include "runtime/provider/ref.h"

namespace proxy_core {

struct RefLifeCycle {
  // Keeps an auto-disposed provider for `delay` after its last listener
  // leaves; a listener coming back within the delay keeps its state.
  static void disposeDelay(rt::Ref& ref, rt::Millis delay);
};

}  // namespace proxy_core
