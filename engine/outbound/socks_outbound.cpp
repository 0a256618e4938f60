#include "outbound/socks_outbound.h"

#include <array>

#include "net/socks_address.h"
#include "net/tcp_dialer.h"
#include "net/tcp_stream.h"

namespace engine {

namespace {

asio::awaitable<void> read_exact(stream& s, std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    std::size_t got = co_await s.read_some(asio::buffer(p, n));
    if (got == 0) throw std::system_error(asio::error::eof, "SOCKS server closed the connection");
    p += got;
    n -= got;
  }
}

std::error_code reply_error(std::uint8_t code) {
  switch (code) {
    case 2:
      return asio::error::access_denied;
    case 3:
      return asio::error::network_unreachable;
    case 4:
      return asio::error::host_unreachable;
    case 5:
      return asio::error::connection_refused;
    case 6:
      return asio::error::timed_out;
    default:
      return asio::error::connection_aborted;
  }
}

}  // namespace

socks_outbound::socks_outbound(const outbound_config& c)
    : outbound(c.tag, "socks"), server_(c.server), port_(c.server_port), username_(c.username), password_(c.password) {}

asio::awaitable<stream_ptr> socks_outbound::dial(const destination& dst) {
  auto s = std::make_unique<tcp_stream>(co_await tcp_dialer::dial(server_, port_));
  bool auth = !username_.empty() || !password_.empty();
  std::vector<std::uint8_t> hello = auth ? std::vector<std::uint8_t>{5, 2, 0, 2} : std::vector<std::uint8_t>{5, 1, 0};
  co_await s->write_all(asio::buffer(hello));
  std::array<std::uint8_t, 2> choice{};
  co_await read_exact(*s, choice.data(), 2);
  if (choice[0] != 5) throw std::system_error(asio::error::invalid_argument, "not a SOCKS5 server");
  if (choice[1] == 2) {
    if (!auth) throw std::system_error(asio::error::access_denied, "SOCKS server asks for credentials");
    std::vector<std::uint8_t> a{1, static_cast<std::uint8_t>(username_.size())};
    a.insert(a.end(), username_.begin(), username_.end());
    a.push_back(static_cast<std::uint8_t>(password_.size()));
    a.insert(a.end(), password_.begin(), password_.end());
    co_await s->write_all(asio::buffer(a));
    std::array<std::uint8_t, 2> r{};
    co_await read_exact(*s, r.data(), 2);
    if (r[1] != 0) throw std::system_error(asio::error::access_denied, "SOCKS authentication failed");
  } else if (choice[1] != 0) {
    throw std::system_error(asio::error::access_denied, "SOCKS server accepts no offered method");
  }
  std::vector<std::uint8_t> req{5, 1, 0};
  socks_address::append(req, dst);
  co_await s->write_all(asio::buffer(req));
  std::array<std::uint8_t, 4> rep{};
  co_await read_exact(*s, rep.data(), 4);
  if (rep[1] != 0) throw std::system_error(reply_error(rep[1]), "SOCKS server refused the connection");
  std::size_t rest = rep[3] == 1 ? 6 : rep[3] == 4 ? 18 : 0;
  if (rep[3] == 3) {
    std::array<std::uint8_t, 1> len{};
    co_await read_exact(*s, len.data(), 1);
    rest = len[0] + 2u;
  }
  std::vector<std::uint8_t> skip(rest);
  co_await read_exact(*s, skip.data(), rest);
  co_return s;
}

}  // namespace engine
