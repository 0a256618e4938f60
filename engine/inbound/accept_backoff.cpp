/*
 * Suspends the accept loop for a time that doubles with each consecutive failure; a zero delay_
 * also marks that no episode is running, which is why reset after every success logs only on
 * recovery.
 */
#include "inbound/accept_backoff.h"

#include <algorithm>

#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "base/logger.h"

namespace engine {

namespace {
constexpr std::chrono::milliseconds kFirst{10};
constexpr std::chrono::milliseconds kMost{500};
}  // namespace

asio::awaitable<void> accept_backoff::wait(const asio::error_code& ec) {
  if (delay_.count() == 0) {
    log_warn(module_, "accepting connections fails (" + ec.message() + "); retrying more slowly");
    delay_ = kFirst;
  } else {
    // Successive waits are 10, 20, 40, 80, 160 and 320 ms, then 500 ms each.
    delay_ = std::min(delay_ * 2, kMost);
  }
  asio::steady_timer timer(co_await asio::this_coro::executor, delay_);
  asio::error_code ignored;
  co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
}

void accept_backoff::reset() {
  if (delay_.count() != 0) log_info(module_, "accepting connections again");
  delay_ = std::chrono::milliseconds(0);
}

}  // namespace engine
