// What an accept loop does when accepting fails (EMFILE, ENFILE, ENOBUFS):
// the pending connection stays queued and would fail again at once, so the
// loop waits a little longer each time instead of spinning, and says so
// once per episode.
#pragma once

#include <chrono>
#include <string>

#include <asio/awaitable.hpp>
#include <asio/error_code.hpp>

namespace engine {

class accept_backoff {
 public:
  explicit accept_backoff(std::string module) : module_(std::move(module)) {}

  asio::awaitable<void> wait(const asio::error_code& ec);
  void reset();

 private:
  std::string module_;
  std::chrono::milliseconds delay_{0};
};

}  // namespace engine
