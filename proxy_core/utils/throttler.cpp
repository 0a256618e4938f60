/*
 * Admits the first call, then only calls strictly later than the interval.
 */
#include "proxy_core/utils/throttler.h"

namespace proxy_core {

bool Throttler::admits() const { return !last_ || clock_->now() - *last_ > interval_; }

}  // namespace proxy_core
