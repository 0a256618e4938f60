#include "net/relay.h"

#include <chrono>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace engine {

namespace {

constexpr std::size_t kBuffer = 64 * 1024;
constexpr auto kIdle = std::chrono::minutes(5);  // no byte either way: both closed
// Once one direction has ended, the other may go on (a half close) but not
// sit idle: a peer that neither sends nor closes must not hold both ends.
constexpr auto kHalfClosedIdle = std::chrono::seconds(10);

struct relay_state {
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  int done = 0;
  asio::steady_timer* watchdog = nullptr;  // set while the watchdog waits

  std::chrono::steady_clock::time_point deadline() const { return done == 0 ? last + kIdle : last + kHalfClosedIdle; }
};

// Each end of a direction wakes the watchdog: after the first it keeps the
// shorter limit, after the second both connections close at once and it
// lets go of them.
void direction_done(relay_state& st, stream& from, stream& to) {
  if (++st.done == 2) {
    from.close();
    to.close();
  } else {
    st.last = std::chrono::steady_clock::now();
  }
  if (st.watchdog) st.watchdog->cancel();
}

asio::awaitable<void> copy(std::shared_ptr<stream> from, std::shared_ptr<stream> to, std::shared_ptr<relay_state> st) {
  std::vector<unsigned char> buf(kBuffer);
  try {
    for (;;) {
      std::size_t n = co_await from->read_some(asio::buffer(buf));
      if (n == 0) break;
      st->last = std::chrono::steady_clock::now();
      co_await to->write_all(asio::buffer(buf.data(), n));
    }
    co_await to->shutdown_send();
  } catch (...) {
    from->close();
    to->close();
  }
  direction_done(*st, *from, *to);
}

asio::awaitable<void> watchdog(std::shared_ptr<stream> a, std::shared_ptr<stream> b, std::shared_ptr<relay_state> st) {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  struct forget {  // also when the frame is destroyed at a stop
    relay_state& s;
    ~forget() { s.watchdog = nullptr; }
  } forget_timer{*st};
  st->watchdog = &timer;
  while (st->done < 2) {
    if (std::chrono::steady_clock::now() >= st->deadline()) {
      a->close();
      b->close();
      break;
    }
    // Traffic moves the deadline on; the wait ends at the old one, or
    // earlier when a direction ends.
    timer.expires_at(st->deadline());
    asio::error_code ec;
    co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
  }
}

}  // namespace

asio::awaitable<void> relay::run(std::shared_ptr<stream> a, std::shared_ptr<stream> b) {
  auto ex = co_await asio::this_coro::executor;
  auto st = std::make_shared<relay_state>();
  asio::co_spawn(ex, watchdog(a, b, st), asio::detached);
  asio::co_spawn(ex, copy(b, a, st), asio::detached);
  co_await copy(a, b, st);
}

}  // namespace engine
