#include "outbound/http_outbound.h"

#include <array>

#include <openssl/evp.h>

#include "net/tcp_dialer.h"
#include "net/tcp_stream.h"

namespace engine {

namespace {

std::string base64(const std::string& s) {
  std::string out(4 * ((s.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

http_outbound::http_outbound(const outbound_config& c)
    : outbound(c.tag, "http"), server_(c.server), port_(c.server_port) {
  if (!c.username.empty() || !c.password.empty()) credentials_ = base64(c.username + ":" + c.password);
  if (c.tls.enabled) {
    tls_options o;
    o.server_name = c.tls.server_name.empty() ? c.server : c.tls.server_name;
    o.insecure = c.tls.insecure;
    o.ca_file = c.tls.certificate_path;
    o.ca_pem = c.tls.certificate;
    o.alpn = c.tls.alpn;
    tls_ = std::make_unique<tls_client>(std::move(o));
  }
}

asio::awaitable<stream_ptr> http_outbound::dial(const destination& dst) {
  stream_ptr s = std::make_unique<tcp_stream>(co_await tcp_dialer::dial(server_, port_));
  if (tls_) s = co_await tls_->handshake(std::move(s));
  std::string target = dst.text();
  std::string req = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
  if (!credentials_.empty()) req += "Proxy-Authorization: Basic " + credentials_ + "\r\n";
  req += "\r\n";
  co_await s->write_all(asio::buffer(req));
  // Read the answer head byte by byte so that no tunnel data is consumed.
  std::string head;
  std::array<char, 1> c{};
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > 16384) throw std::system_error(asio::error::message_size, "HTTP proxy answer too long");
    std::size_t n = co_await s->read_some(asio::buffer(c));
    if (n == 0) throw std::system_error(asio::error::eof, "HTTP proxy closed the connection");
    head += c[0];
  }
  auto sp = head.find(' ');
  std::string code = sp == std::string::npos ? "" : head.substr(sp + 1, 3);
  if (code != "200") {
    auto ec = code == "407" || code == "403" ? asio::error::access_denied : asio::error::connection_refused;
    throw std::system_error(ec, "HTTP proxy answered " + head.substr(0, head.find("\r\n")));
  }
  co_return s;
}

}  // namespace engine
