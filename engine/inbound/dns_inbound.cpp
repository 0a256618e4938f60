/*
 * Takes DNS queries over UDP and TCP on one port and sends back what the forwarder returns. start
 * binds both sockets and launches a loop for each; the UDP loop spawns a coroutine per datagram,
 * the TCP loop a session per connection on an executor from the pool. Once the loops run, the
 * listening sockets and the in-flight counter are used on strand_ alone. The loops and the UDP
 * replies work on this object directly, so it must outlive them.
 */
#include "inbound/dns_inbound.h"

#include <array>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/read.hpp>
#include <asio/redirect_error.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "base/logger.h"
#include "inbound/accept_backoff.h"
#include "net/timeout.h"

namespace engine {

namespace {
// A TCP client has this long for each whole query, however it spreads the
// bytes, and for taking each answer.
constexpr auto kQueryTimeout = std::chrono::seconds(10);
// UDP queries answered at once; more are dropped (the client retries).
constexpr int kMaxUdpInFlight = 256;

asio::awaitable<std::vector<std::uint8_t>> read_query(asio::ip::tcp::socket& s) {
  std::array<std::uint8_t, 2> len{};
  co_await asio::async_read(s, asio::buffer(len), asio::use_awaitable);
  // DNS over TCP puts the length before each message, high byte first: 0x01 0x2C announces 300
  // bytes.
  std::vector<std::uint8_t> q((len[0] << 8) | len[1]);
  co_await asio::async_read(s, asio::buffer(q), asio::use_awaitable);
  co_return q;
}
}  // namespace

// strand_ is a plain io_context executor, so the unlocked use of udp_in_flight_ relies on one
// thread running that context.
dns_inbound::dns_inbound(io_pool& pool, std::string tag, asio::ip::address listen, std::uint16_t port,
                         std::shared_ptr<dns_forwarder> forwarder)
    : pool_(pool),
      tag_(std::move(tag)),
      listen_(listen),
      port_(port),
      forwarder_(std::move(forwarder)),
      strand_(pool.first().get_executor()),
      udp_(strand_),
      tcp_(strand_) {}

void dns_inbound::start() {
  std::string where = listen_.to_string() + ":" + std::to_string(port_);
  asio::error_code ec;
  asio::ip::udp::endpoint uep(listen_, port_);
  udp_.open(uep.protocol(), ec);
  // Each step runs only if the one before succeeded, so ec keeps the first error for the message.
  if (!ec) udp_.bind(uep, ec);
  if (ec) throw std::runtime_error("inbound/direct[" + tag_ + "]: listen udp " + where + ": " + ec.message());
  asio::ip::tcp::endpoint tep(listen_, port_);
  tcp_.open(tep.protocol(), ec);
  if (!ec) tcp_.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) tcp_.bind(tep, ec);
  if (!ec) tcp_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    // Gives back the UDP port already bound before the TCP failure is reported.
    udp_.close();
    throw std::runtime_error("inbound/direct[" + tag_ + "]: listen tcp " + where + ": " + ec.message());
  }
  log_info("inbound/direct[" + tag_ + "]", "dns server started at " + where);
  asio::co_spawn(strand_, udp_loop(), asio::detached);
  asio::co_spawn(strand_, tcp_loop(), asio::detached);
}

void dns_inbound::stop() {
  // stop returns before the sockets are closed, so the object must live at least until this
  // handler has run. Closing completes the pending receive and accept, and the loops then see a
  // closed socket and return.
  asio::post(strand_, [this] {
    asio::error_code ec;
    udp_.close(ec);
    tcp_.close(ec);
  });
}

asio::awaitable<void> dns_inbound::udp_loop() {
  std::vector<std::uint8_t> buf(65535);
  for (;;) {
    asio::ip::udp::endpoint from;
    asio::error_code ec;
    std::size_t n =
        co_await udp_.async_receive_from(asio::buffer(buf), from, asio::redirect_error(asio::use_awaitable, ec));
    if (!udp_.is_open()) co_return;
    // A DNS header alone takes 12 bytes, so anything shorter cannot be a query. A receive error on
    // an open socket does not end the loop.
    if (ec || n < 12) continue;
    if (udp_in_flight_ >= kMaxUdpInFlight) continue;
    ++udp_in_flight_;
    // Copied because the next receive overwrites buf while this query is still being answered.
    auto query = std::make_shared<std::vector<std::uint8_t>>(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n));
    asio::co_spawn(
        strand_,
        [this, query, from]() -> asio::awaitable<void> {
          std::string answer = co_await forwarder_->exchange(*query);
          // Lowered before the send, so the limit counts queries waiting for the forwarder, not
          // replies on their way out.
          --udp_in_flight_;
          // The socket may have been closed by stop while the forwarder was working.
          if (answer.empty() || !udp_.is_open()) co_return;
          asio::error_code ec2;
          co_await udp_.async_send_to(asio::buffer(answer), from, asio::redirect_error(asio::use_awaitable, ec2));
        },
        asio::detached);
  }
}

asio::awaitable<void> dns_inbound::tcp_loop() {
  accept_backoff backoff("inbound/direct[" + tag_ + "]");
  for (;;) {
    asio::error_code ec;
    // The accepted socket belongs to the pool's next executor, which moves the session's work off
    // strand_.
    auto s = co_await tcp_.async_accept(pool_.next(), asio::redirect_error(asio::use_awaitable, ec));
    if (!tcp_.is_open() || ec == asio::error::operation_aborted) co_return;
    if (ec) {
      co_await backoff.wait(ec);
      continue;
    }
    backoff.reset();
    // Fetched before the call below, since the order in which arguments are evaluated is
    // unspecified and s may already have been moved from.
    auto ex = s.get_executor();
    asio::co_spawn(ex, tcp_session(std::move(s)), asio::detached);
  }
}

asio::awaitable<void> dns_inbound::tcp_session(asio::ip::tcp::socket s) {
  auto fwd = forwarder_;  // the session may outlive a stop
  try {
    for (;;) {
      // Queries on one connection are answered one after another. The time limit also covers the
      // idle wait for the next query.
      std::vector<std::uint8_t> q = co_await with_timeout(read_query(s), kQueryTimeout);
      std::string answer = co_await fwd->exchange(q);
      std::array<std::uint8_t, 2> out_len = {static_cast<std::uint8_t>(answer.size() >> 8),
                                             static_cast<std::uint8_t>(answer.size() & 0xFF)};
      // Length and answer go out as one gathered write without first being copied together.
      std::array<asio::const_buffer, 2> bufs = {asio::buffer(out_len), asio::buffer(answer)};
      co_await with_timeout(asio::async_write(s, bufs, asio::use_awaitable), kQueryTimeout);
    }
  } catch (const std::exception&) {
  }
}

}  // namespace engine
