#include "proxy_core/utils/ref_life_cycle.h"

#include <memory>

namespace proxy_core {

void RefLifeCycle::disposeDelay(rt::Ref& ref, rt::Millis delay) {
  auto link = std::make_shared<rt::KeepAliveLink>(ref.keepAlive());
  auto timer = std::make_shared<rt::Subscription>();
  rt::Clock* clock = &ref.clock();
  auto start = [link, timer, clock, delay] {
    timer->cancel();
    *timer = clock->startTimer(delay, [link] { link->close(); });
  };
  ref.onCancel(start);
  ref.onResume([timer] { timer->cancel(); });
  ref.onDispose([timer] { timer->cancel(); });
  // A build that nothing listens to (a rebuild after the last listener left,
  // or a plain read) must still let go once the delay has passed.
  if (!ref.hasListeners()) start();
}

}  // namespace proxy_core
