#include "outbound/block_outbound.h"

#include <system_error>

#include <asio/error.hpp>

namespace engine {

asio::awaitable<stream_ptr> block_outbound::dial(const destination&) {
  throw std::system_error(asio::error::access_denied, "blocked");
  co_return nullptr;
}

}  // namespace engine
