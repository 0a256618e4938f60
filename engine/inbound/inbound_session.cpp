/*
 * Serves one client connection on a port shared by SOCKS5 and HTTP proxying. run sets the
 * handshake deadline and hands over to socks5 or http, which parse buf_, call read_more while it
 * is incomplete, and open the outbound through connect. Bytes the client sent early stay in buf_
 * and must be written to the remote side before the relay starts, or they would be lost. The relay
 * takes over the socket, so socket_ must not be used after it. Exceptions that the handlers do not
 * turn into a reply end in run.
 */
#include "inbound/inbound_session.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include <asio/redirect_error.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "base/logger.h"
#include "net/relay.h"
#include "net/socks_address.h"
#include "net/tcp_stream.h"
#include "net/timeout.h"
#include "net/url.h"

namespace engine {

namespace {

// Bounds buf_, so a client that never completes its head cannot make it grow without end.
constexpr std::size_t kMaxHead = 64 * 1024;
// For the whole handshake (greeting, request, HTTP head), however the client
// spreads its bytes.
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
// Counted from the start of the dial, independent of how much of the handshake time is used up.
constexpr auto kDialTimeout = std::chrono::seconds(20);

// Maps a dial error to a SOCKS5 reply code. The protocol has none for a time-out, so "TTL expired"
// (6) stands in, and unlisted errors become the general failure 1.
std::uint8_t socks_reply_code(const std::system_error& e) {
  auto c = e.code();
  if (c == asio::error::access_denied) return 0x02;
  if (c == asio::error::connection_refused) return 0x05;
  if (c == asio::error::host_not_found || c == asio::error::host_unreachable ||
      c == asio::error::host_not_found_try_again)
    return 0x04;
  if (c == asio::error::network_unreachable) return 0x03;
  if (c == asio::error::timed_out) return 0x06;
  return 0x01;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Splits a CONNECT target; a fallback of 0 makes the port mandatory. With fallback 443,
// "example.com" gives port 443 and "[::1]:8443" gives host ::1 and port 8443.
bool split_host_port(std::string_view s, std::string& host, std::uint16_t& port, std::uint16_t fallback) {
  port = fallback;
  if (!s.empty() && s.front() == '[') {
    auto close = s.find(']');
    if (close == std::string_view::npos) return false;
    host = std::string(s.substr(1, close - 1));
    s = s.substr(close + 1);
    if (s.empty()) return fallback != 0;
    if (s.front() != ':') return false;
    s.remove_prefix(1);
  } else {
    // The last colon is taken as the port separator, so an IPv6 address needs brackets.
    auto colon = s.rfind(':');
    if (colon == std::string_view::npos) {
      host = std::string(s);
      return !host.empty() && fallback != 0;
    }
    host = std::string(s.substr(0, colon));
    s = s.substr(colon + 1);
  }
  unsigned p = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), p);
  // The number must fill the whole rest: from_chars alone would accept "80x" as 80. Values too
  // large for unsigned are caught by ec, other out-of-range ones by the comparison.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || p == 0 || p > 65535) return false;
  port = static_cast<std::uint16_t>(p);
  return !host.empty();
}

}  // namespace

inbound_session::inbound_session(asio::ip::tcp::socket s, std::shared_ptr<router> r, std::string tag)
    : socket_(std::move(s)), router_(std::move(r)), tag_(std::move(tag)) {}

// Appends at least one byte or throws, also when the client closes the connection, so callers can
// loop on it until their parse succeeds.
asio::awaitable<void> inbound_session::read_more() {
  std::size_t have = buf_.size();
  buf_.resize(have + 4096);
  std::size_t n = 0;
  try {
    // Each read gets only what remains of the shared deadline: after 7 of the 10 seconds it may
    // take 3. A fresh limit per read would let a client stretch the handshake byte by byte.
    auto left = deadline_ - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
      throw std::system_error(asio::error::timed_out, "handshake not finished in time");
    n = co_await with_timeout(socket_.async_read_some(asio::buffer(buf_.data() + have, 4096), asio::use_awaitable),
                              left);
  } catch (...) {
    // Removes the space that was added but not filled, so buf_ holds received bytes only.
    buf_.resize(have);
    throw;
  }
  buf_.resize(have + n);
  if (buf_.size() > kMaxHead) throw std::system_error(asio::error::message_size, "request head too long");
}

asio::awaitable<std::shared_ptr<stream>> inbound_session::connect(const destination& dst) {
  auto ob = router_->pick(dst);
  // Checked first so that the text is not built when info messages are off.
  if (log_enabled(log_level::info))
    log_info("inbound/mixed[" + tag_ + "]",
             "connection from " + peer_ + " to " + dst.text() + " via outbound[" + ob->tag() + "]");
  try {
    co_return std::shared_ptr<stream>(co_await with_timeout(ob->dial(dst), kDialTimeout));
  } catch (const std::system_error& e) {
    // Logged here, where the outbound is known, and rethrown because the caller knows how its
    // protocol reports a failure.
    log_warn("outbound[" + ob->tag() + "]", "connection to " + dst.text() + " failed: " + e.what());
    throw;
  }
}

asio::awaitable<void> inbound_session::run() {
  deadline_ = std::chrono::steady_clock::now() + kHandshakeTimeout;
  try {
    asio::error_code ec;
    auto remote = socket_.remote_endpoint(ec);
    // The client may already have gone; the log then shows "?" for it.
    peer_ = ec ? "?" : remote.address().to_string() + ":" + std::to_string(remote.port());
    socket_.set_option(asio::ip::tcp::no_delay(true), ec);
    while (buf_.empty()) co_await read_more();
    // SOCKS messages start with their version number and HTTP requests with a letter of the
    // method, so one byte settles the protocol.
    if (buf_[0] == 5)
      co_await socks5();
    else if (buf_[0] == 4)
      log_debug("inbound/mixed[" + tag_ + "]", "SOCKS4 is not supported");
    else
      co_await http();
  } catch (const std::exception& e) {
    log_debug("inbound/mixed[" + tag_ + "]", "connection from " + peer_ + " ended: " + e.what());
  }
}

asio::awaitable<void> inbound_session::socks5() {
  while (buf_.size() < 2 || buf_.size() < 2u + buf_[1]) co_await read_more();
  // The greeting is the version, a count and that many method numbers: 05 02 00 02 is complete at
  // 2 + 2 = 4 bytes.
  std::size_t nmethods = buf_[1];
  bool no_auth = std::find(buf_.begin() + 2, buf_.begin() + 2 + static_cast<std::ptrdiff_t>(nmethods), 0) !=
                 buf_.begin() + 2 + static_cast<std::ptrdiff_t>(nmethods);
  // Removes the greeting only; a request sent along with it stays at the front of buf_.
  buf_.erase(buf_.begin(), buf_.begin() + 2 + static_cast<std::ptrdiff_t>(nmethods));
  // Method 0, no authentication, is the only one accepted. 0xFF tells the client that none of its
  // offers will do.
  std::array<std::uint8_t, 2> choice = {5, static_cast<std::uint8_t>(no_auth ? 0 : 0xFF)};
  co_await asio::async_write(socket_, asio::buffer(choice), asio::use_awaitable);
  if (!no_auth) co_return;

  // The request: VER CMD RSV ATYP DST.ADDR DST.PORT.
  std::array<std::uint8_t, 10> reply = {5, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  auto refuse = [&](std::uint8_t code) -> asio::awaitable<void> {
    reply[1] = code;
    co_await asio::async_write(socket_, asio::buffer(reply), asio::use_awaitable);
  };
  std::optional<destination> dst;
  std::size_t used = 0;
  for (;;) {
    // The address type is the fourth byte, so nothing can be checked before that many have
    // arrived.
    if (buf_.size() >= 4) {
      if (buf_[0] != 5) throw std::system_error(asio::error::invalid_argument, "bad SOCKS5 request");
      if (buf_[3] != 1 && buf_[3] != 3 && buf_[3] != 4) {
        log_debug("inbound/mixed[" + tag_ + "]",
                  "connection from " + peer_ + ": unsupported address type " + std::to_string(buf_[3]));
        co_await refuse(0x08);
        co_return;
      }
      bool malformed = false;
      try {
        // Starts at the address type. Without a result the address is still incomplete, and the
        // loop reads more and parses again from the same place.
        dst = socks_address::parse(std::span(buf_).subspan(3), used);
      } catch (const std::invalid_argument&) {
        malformed = true;  // an empty domain name
      }
      // co_await is not allowed inside a catch block, hence the flag and the reply out here.
      if (malformed) {
        co_await refuse(0x01);
        co_return;
      }
      if (dst) break;
    }
    co_await read_more();
  }
  std::uint8_t cmd = buf_[1];
  // Version, command and reserved byte make 3, and used covers the type, address and port: 3 + 7 =
  // 10 for IPv4. What remains is early data for the remote side.
  buf_.erase(buf_.begin(), buf_.begin() + 3 + static_cast<std::ptrdiff_t>(used));
  // Only CONNECT (1) is served. The check comes after parsing, so the whole request has been read
  // before the refusal.
  if (cmd != 1) {
    co_await refuse(0x07);
    co_return;
  }
  if (dst->port == 0) {
    log_debug("inbound/mixed[" + tag_ + "]", "connection from " + peer_ + " to port 0 refused");
    co_await refuse(0x02);
    co_return;
  }
  std::shared_ptr<stream> remote;
  try {
    remote = co_await connect(*dst);
  } catch (const std::system_error& e) {
    reply[1] = socks_reply_code(e);
  }
  // Success and failure share this write. It must come before the relay, or the client would take
  // remote data for the reply.
  co_await asio::async_write(socket_, asio::buffer(reply), asio::use_awaitable);
  if (!remote) co_return;
  if (!buf_.empty()) co_await remote->write_all(asio::buffer(buf_));
  buf_.clear();
  co_await relay::run(std::make_shared<tcp_stream>(std::move(socket_)), remote);
}

asio::awaitable<void> inbound_session::http() {
  std::size_t end = 0;
  for (;;) {
    auto it = std::search(buf_.begin(), buf_.end(), "\r\n\r\n", "\r\n\r\n" + 4);
    if (it != buf_.end()) {
      end = static_cast<std::size_t>(it - buf_.begin()) + 4;
      break;
    }
    co_await read_more();
  }
  // Only the head is taken out; body or tunnel bytes that arrived with it stay in buf_.
  std::string head(reinterpret_cast<const char*>(buf_.data()), end);
  buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(end));
  auto line_end = head.find("\r\n");
  std::string line = head.substr(0, line_end);
  auto sp1 = line.find(' ');
  auto sp2 = line.rfind(' ');
  auto answer = [&](const std::string& status) -> asio::awaitable<void> {
    std::string r = "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    co_await asio::async_write(socket_, asio::buffer(r), asio::use_awaitable);
  };
  // The two positions are equal when the line has a single space, so the target or the version is
  // missing.
  if (sp1 == std::string::npos || sp2 == sp1) {
    co_await answer("400 Bad Request");
    co_return;
  }
  std::string method = line.substr(0, sp1);
  std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  std::string version = line.substr(sp2 + 1);

  auto fail_answer = [&](const std::system_error& e) -> std::string {
    if (e.code() == asio::error::access_denied) return "403 Forbidden";
    if (e.code() == asio::error::timed_out) return "504 Gateway Timeout";
    return "502 Bad Gateway";
  };

  if (iequals(method, "CONNECT")) {
    std::string host;
    std::uint16_t port = 0;
    if (!split_host_port(target, host, port, 443)) {
      co_await answer("400 Bad Request");
      co_return;
    }
    std::shared_ptr<stream> remote;
    std::string failure;
    try {
      remote = co_await connect(destination::make(host, port));
    } catch (const std::system_error& e) {
      failure = fail_answer(e);
    }
    // A null remote marks the failure, because the answer cannot be awaited inside the catch block
    // above.
    if (!remote) {
      co_await answer(failure);
      co_return;
    }
    static const std::string ok = "HTTP/1.1 200 Connection established\r\n\r\n";
    // From here on the connection is a raw tunnel, so this answer must be out before any relayed
    // byte.
    co_await asio::async_write(socket_, asio::buffer(ok), asio::use_awaitable);
    if (!buf_.empty()) co_await remote->write_all(asio::buffer(buf_));
    buf_.clear();
    co_await relay::run(std::make_shared<tcp_stream>(std::move(socket_)), remote);
    co_return;
  }

  auto u = url::parse(target);
  // An https address is refused in this form; clients reach such hosts through CONNECT.
  if (!u || u->https) {
    co_await answer("400 Bad Request");
    co_return;
  }
  // Rewrite to origin form; the upstream connection carries this request only.
  std::string out = method + " " + u->target + " " + version + "\r\n";
  bool has_host = false;
  std::size_t pos = line_end + 2;
  while (pos < head.size()) {
    auto e = head.find("\r\n", pos);
    // The empty line at the end of the head is found where a line end sits right at pos.
    if (e == std::string::npos || e == pos) break;
    std::string h = head.substr(pos, e - pos);
    pos = e + 2;
    auto colon = h.find(':');
    std::string name = colon == std::string::npos ? h : h.substr(0, colon);
    // These concern the client's link to the proxy, credentials included, and are not passed on;
    // the other headers keep their text and order.
    if (iequals(name, "Proxy-Connection") || iequals(name, "Proxy-Authorization") || iequals(name, "Connection") ||
        iequals(name, "Keep-Alive"))
      continue;
    if (iequals(name, "Host")) has_host = true;
    out += h + "\r\n";
  }
  if (!has_host) out += "Host: " + u->host_header() + "\r\n";
  // Takes the place of the dropped Connection header and asks the server to close after one
  // answer, since the routing was decided for this request alone.
  out += "Connection: close\r\n\r\n";
  std::shared_ptr<stream> remote;
  std::string failure;
  try {
    remote = co_await connect(destination::make(u->host, u->port));
  } catch (const std::system_error& e) {
    failure = fail_answer(e);
  }
  if (!remote) {
    co_await answer(failure);
    co_return;
  }
  // Body bytes already received follow the rewritten head in the same write; the relay carries the
  // rest.
  out.append(reinterpret_cast<const char*>(buf_.data()), buf_.size());
  buf_.clear();
  co_await remote->write_all(asio::buffer(out));
  co_await relay::run(std::make_shared<tcp_stream>(std::move(socket_)), remote);
}

}  // namespace engine
