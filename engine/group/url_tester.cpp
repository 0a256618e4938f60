/*
 * Times a GET request through an outbound, from the dial to the first line of the answer. measure
 * logs failures and returns them as 65535 instead of throwing, so one bad node does not end the
 * test of the others.
 */
#include "group/url_tester.h"

#include <array>
#include <string_view>

#include "base/logger.h"
#include "net/timeout.h"
#include "net/tls_client.h"
#include "net/url.h"

namespace engine {

namespace {

asio::awaitable<void> request(std::shared_ptr<outbound> ob, url u) {
  auto s = co_await ob->dial(destination::make(u.host, u.port));
  if (u.https) {
    tls_options o;
    o.server_name = u.host;
    o.alpn.push_back(std::string("http/1.1"));
    s = co_await tls_client::wrap(std::move(s), std::move(o));
  }
  std::string req = "GET " + u.target + " HTTP/1.1\r\nHost: " + u.host_header() +
                    "\r\nUser-Agent: engine-url-test\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  co_await s->write_all(asio::buffer(req));
  std::string got;
  std::array<char, 1024> buf{};
  // The status line may arrive in pieces. Past 8192 bytes without a line end the loop gives up,
  // and the prefix check below decides.
  while (got.find("\r\n") == std::string::npos) {
    std::size_t n = co_await s->read_some(asio::buffer(buf));
    if (n == 0) throw std::system_error(asio::error::eof, "no answer");
    got.append(buf.data(), n);
    if (got.size() > 8192) break;
  }
  // The status code is not examined: a 404 also counts as success, because it shows that the path
  // through the outbound works.
  if (!got.starts_with("HTTP/")) throw std::system_error(asio::error::invalid_argument, "not an HTTP answer");
  s->close();
}

}  // namespace

asio::awaitable<std::uint16_t> url_tester::measure(std::shared_ptr<outbound> ob, std::string test_url,
                                                   std::chrono::milliseconds timeout) {
  auto u = url::parse(test_url);
  if (!u) co_return 65535;
  auto start = std::chrono::steady_clock::now();
  try {
    co_await with_timeout(request(ob, *u), timeout);
  } catch (const std::exception& e) {
    log_debug("urltest", "outbound[" + ob->tag() + "]: " + e.what());
    co_return 65535;
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // Keeps a success apart from the two reserved values: 0 would read as untested and 65535 as
  // failed.
  if (ms < 1) ms = 1;
  if (ms > 65534) ms = 65534;
  log_debug("urltest", "outbound[" + ob->tag() + "]: " + std::to_string(ms) + "ms");
  co_return static_cast<std::uint16_t>(ms);
}

}  // namespace engine
