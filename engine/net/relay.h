// Copies bytes both ways between two streams until both directions end;
// the end of one direction half-closes the other side, which may go on but
// not sit idle; an error closes both.
#pragma once

#include <memory>

#include <asio/awaitable.hpp>

#include "net/stream.h"

namespace engine {

class relay {
 public:
  static asio::awaitable<void> run(std::shared_ptr<stream> a, std::shared_ptr<stream> b);
};

}  // namespace engine
