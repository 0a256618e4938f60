/*
 * Turns a host into a list of endpoints and connects to them one after another until one succeeds.
 * If all fail, the caller gets the error of the last attempt.
 */
#include "net/tcp_dialer.h"

#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "net/timeout.h"

namespace engine {

namespace {

asio::awaitable<asio::ip::tcp::socket> connect_one(asio::ip::tcp::endpoint ep) {
  asio::ip::tcp::socket s(co_await asio::this_coro::executor);
  co_await s.async_connect(ep, asio::use_awaitable);
  s.set_option(asio::ip::tcp::no_delay(true));
  co_return s;
}

}  // namespace

asio::awaitable<asio::ip::tcp::socket> tcp_dialer::dial(const std::string& host, std::uint16_t port,
                                                        std::chrono::milliseconds timeout) {
  auto ex = co_await asio::this_coro::executor;
  std::vector<asio::ip::tcp::endpoint> eps;
  asio::error_code ec;
  std::string h = host;
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  auto addr = asio::ip::make_address(h, ec);
  // Address text skips the resolver and gives a single endpoint.
  if (!ec) {
    eps.emplace_back(addr, port);
  } else {
    asio::ip::tcp::resolver resolver(ex);
    auto results = co_await with_timeout(resolver.async_resolve(h, std::to_string(port), asio::use_awaitable), timeout);
    for (const auto& r : results) eps.push_back(r.endpoint());
    // IPv4 endpoints are tried first; the stable partition keeps the resolver's order within each
    // family.
    std::stable_partition(eps.begin(), eps.end(), [](const auto& e) { return e.address().is_v4(); });
  }
  if (eps.empty()) throw std::system_error(asio::error::host_not_found);
  std::exception_ptr last;
  for (const auto& ep : eps) {
    try {
      // The limit applies to the lookup and to each attempt separately: with 10 seconds and three
      // resolved addresses, dial() can take up to 40 seconds.
      co_return co_await with_timeout(connect_one(ep), timeout);
    } catch (...) {
      last = std::current_exception();
    }
  }
  std::rethrow_exception(last);
}

}  // namespace engine
