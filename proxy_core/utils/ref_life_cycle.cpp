#include "proxy_core/utils/ref_life_cycle.h"

#include <memory>

namespace proxy_core {

void RefLifeCycle::disposeDelay(rt::Ref& ref, rt::Millis delay) {
  auto link = std::make_shared<rt::KeepAliveLink>(ref.keepAlive());
  auto timer = std::make_shared<rt::Subscription>();
  rt::Clock* clock = &ref.clock();
  ref.onCancel([link, timer, clock, delay] {
    timer->cancel();
    *timer = clock->startTimer(delay, [link] { link->close(); });
  });
  ref.onResume([timer] { timer->cancel(); });
  ref.onDispose([timer] { timer->cancel(); });
}

}  // namespace proxy_core
