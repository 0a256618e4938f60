#include "outbound/trojan_outbound.h"

#include <openssl/evp.h>

#include "net/socks_address.h"
#include "net/tcp_dialer.h"
#include "net/tcp_stream.h"

namespace engine {

namespace {

std::string sha224_hex(const std::string& s) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(s.data(), s.size(), d, &n, EVP_sha224(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    out += hex[d[i] >> 4];
    out += hex[d[i] & 15];
  }
  return out;
}

tls_options options_for(const outbound_config& c) {
  tls_options o;
  o.server_name = c.tls.server_name.empty() ? c.server : c.tls.server_name;
  o.insecure = c.tls.insecure;
  o.ca_file = c.tls.certificate_path;
  o.ca_pem = c.tls.certificate;
  o.alpn = c.tls.alpn;
  return o;
}

}  // namespace

trojan_outbound::trojan_outbound(const outbound_config& c)
    : outbound(c.tag, "trojan"),
      server_(c.server),
      port_(c.server_port),
      key_(sha224_hex(c.password)),
      tls_(std::make_unique<tls_client>(options_for(c))) {}

asio::awaitable<stream_ptr> trojan_outbound::dial(const destination& dst) {
  auto s = co_await tcp_dialer::dial(server_, port_);
  auto tls = co_await tls_->handshake(std::make_unique<tcp_stream>(std::move(s)));
  std::vector<std::uint8_t> head(key_.begin(), key_.end());
  head.push_back('\r');
  head.push_back('\n');
  head.push_back(1);  // CONNECT
  socks_address::append(head, dst);
  head.push_back('\r');
  head.push_back('\n');
  co_await tls->write_all(asio::buffer(head));
  co_return tls;
}

}  // namespace engine
