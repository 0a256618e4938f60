#include "net/relay.h"

#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace engine {

namespace {

constexpr std::size_t kBuffer = 64 * 1024;

asio::awaitable<void> copy(std::shared_ptr<stream> from, std::shared_ptr<stream> to) {
  std::vector<unsigned char> buf(kBuffer);
  try {
    for (;;) {
      std::size_t n = co_await from->read_some(asio::buffer(buf));
      if (n == 0) break;
      co_await to->write_all(asio::buffer(buf.data(), n));
    }
    co_await to->shutdown_send();
  } catch (...) {
    from->close();
    to->close();
  }
}

}  // namespace

asio::awaitable<void> relay::run(std::shared_ptr<stream> a, std::shared_ptr<stream> b) {
  asio::co_spawn(co_await asio::this_coro::executor, copy(b, a), asio::detached);
  co_await copy(a, b);
}

}  // namespace engine
