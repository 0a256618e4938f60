#include "outbound/direct_outbound.h"

#include "net/tcp_dialer.h"
#include "net/tcp_stream.h"

namespace engine {

asio::awaitable<stream_ptr> direct_outbound::dial(const destination& dst) {
  auto s = co_await tcp_dialer::dial(dst.host, dst.port);
  co_return std::make_unique<tcp_stream>(std::move(s));
}

}  // namespace engine
