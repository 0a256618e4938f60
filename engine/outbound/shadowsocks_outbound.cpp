#include "outbound/shadowsocks_outbound.h"

#include "net/socks_address.h"
#include "net/tcp_dialer.h"
#include "net/tcp_stream.h"
#include "outbound/shadowsocks_stream.h"

namespace engine {

shadowsocks_outbound::shadowsocks_outbound(const outbound_config& c)
    : outbound(c.tag, "shadowsocks"),
      server_(c.server),
      port_(c.server_port),
      method_(*aead_cipher::from_name(c.method)),
      key_(aead_cipher::master_key(c.password, aead_cipher::key_size(method_))) {}

asio::awaitable<stream_ptr> shadowsocks_outbound::dial(const destination& dst) {
  auto s = co_await tcp_dialer::dial(server_, port_);
  auto ss = std::make_unique<shadowsocks_stream>(std::make_unique<tcp_stream>(std::move(s)), method_, key_);
  std::vector<std::uint8_t> header;
  socks_address::append(header, dst);
  co_await ss->write_all(asio::buffer(header));
  co_return ss;
}

}  // namespace engine
