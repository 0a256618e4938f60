/*
 * Carries one DNS query to a resolver and returns the raw answer bytes. exchange asks the router
 * about the queried name, then picks TCP through the proxy outbound, direct TCP or UDP; both TCP
 * ways share over_stream, which works on any stream. Each way runs under the same time limit, and
 * an exception from it is logged and answered with SERVFAIL.
 */
#include "dns/dns_forwarder.h"

#include <array>

#include <asio/ip/udp.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "base/logger.h"
#include "dns/dns_message.h"
#include "net/tcp_dialer.h"
#include "net/tcp_stream.h"
#include "net/timeout.h"

namespace engine {

namespace {
constexpr auto kTimeout = std::chrono::seconds(5);

// One read may deliver fewer bytes than asked, so this loops until n have arrived. A read of 0
// means the stream ended early and becomes an exception that exchange catches.
asio::awaitable<void> read_exact(stream& s, std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    std::size_t got = co_await s.read_some(asio::buffer(p, n));
    if (got == 0) throw std::system_error(asio::error::eof, "resolver closed the connection");
    p += got;
    n -= got;
  }
}
}  // namespace

dns_forwarder::dns_forwarder(dns_upstream direct, std::optional<dns_upstream> remote, std::shared_ptr<router> r)
    : direct_(std::move(direct)), remote_(std::move(remote)), router_(std::move(r)) {}

asio::awaitable<std::string> dns_forwarder::over_udp(const dns_upstream& up, std::span<const std::uint8_t> q) {
  asio::ip::udp::socket s(co_await asio::this_coro::executor);
  asio::ip::udp::endpoint ep(asio::ip::make_address(up.host), up.port);
  s.open(ep.protocol());
  co_await s.async_send_to(asio::buffer(q.data(), q.size()), ep, asio::use_awaitable);
  std::string answer(65535, '\0');
  // Datagrams shorter than the 12-byte header or carrying another id are dropped and the wait goes
  // on. The loop has no limit of its own; the with_timeout around the call ends it.
  for (;;) {
    asio::ip::udp::endpoint from;
    std::size_t n = co_await s.async_receive_from(asio::buffer(answer), from, asio::use_awaitable);
    if (n >= 12 &&
        dns_message::id(std::span(reinterpret_cast<const std::uint8_t*>(answer.data()), n)) == dns_message::id(q)) {
      answer.resize(n);
      co_return answer;
    }
  }
}

asio::awaitable<std::string> dns_forwarder::over_stream(stream& s, std::span<const std::uint8_t> q) {
  std::vector<std::uint8_t> msg;
  // DNS over TCP puts a two-byte length, high byte first, before each message: a 300-byte query
  // follows 0x01 0x2C.
  msg.push_back(static_cast<std::uint8_t>(q.size() >> 8));
  msg.push_back(static_cast<std::uint8_t>(q.size() & 0xFF));
  msg.insert(msg.end(), q.begin(), q.end());
  co_await s.write_all(asio::buffer(msg));
  std::array<std::uint8_t, 2> len{};
  co_await read_exact(s, len.data(), 2);
  std::string answer((len[0] << 8) | len[1], '\0');
  co_await read_exact(s, reinterpret_cast<std::uint8_t*>(answer.data()), answer.size());
  s.close();
  co_return answer;
}

asio::awaitable<std::string> dns_forwarder::exchange(std::span<const std::uint8_t> q) {
  auto name = dns_message::question_name(q);
  bool via_proxy = false;
  // Without a readable name, a remote resolver or a router, the query stays on the direct path.
  if (name && remote_ && router_) via_proxy = router_->decide(destination::make(*name, 53)) == route_target::proxy;
  const std::string what = name ? *name : std::string("?");
  try {
    if (via_proxy) {
      auto ob = router_->proxy();
      log_debug("dns", "query " + what + " to " + remote_->host + " over tcp through outbound[" + ob->tag() + "]");
      // The coroutine reaches ob and q through the lambda's captures, so the lambda is a named
      // local that outlives the await.
      auto run = [&]() -> asio::awaitable<std::string> {
        auto s = co_await ob->dial(destination::make(remote_->host, remote_->port));
        co_return co_await over_stream(*s, q);
      };
      co_return co_await with_timeout(run(), kTimeout);
    }
    log_debug("dns", "query " + what + " to " + direct_.text() + " directly");
    if (direct_.tcp) {
      auto run = [&]() -> asio::awaitable<std::string> {
        tcp_stream s(co_await tcp_dialer::dial(direct_.host, direct_.port));
        co_return co_await over_stream(s, q);
      };
      co_return co_await with_timeout(run(), kTimeout);
    }
    co_return co_await with_timeout(over_udp(direct_, q), kTimeout);
  } catch (const std::exception& e) {
    log_warn("dns", "query " + what + " failed: " + e.what());
  }
  co_return dns_message::servfail(q);
}

}  // namespace engine
