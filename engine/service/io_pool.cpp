/*
 * Owns the event loops and gives each its own thread between run and stop. At least one loop
 * exists, so first is valid from construction on.
 */
#include "service/io_pool.h"

#include "base/logger.h"

namespace engine {

io_pool::io_pool(unsigned size) {
  for (unsigned i = 0; i < std::max(1u, size); ++i) contexts_.push_back(std::make_unique<asio::io_context>(1));
}

io_pool::~io_pool() { stop(); }

asio::io_context& io_pool::next() {
  // Called from the accepting loop only (context 0).
  asio::io_context& c = *contexts_[next_];
  // With three loops the order is 0, 1, 2, 0.
  next_ = (next_ + 1) % contexts_.size();
  return c;
}

void io_pool::run() {
  // Without a guard, run would return as soon as a loop had no work.
  for (auto& c : contexts_) guards_.emplace_back(c->get_executor());
  for (auto& c : contexts_)
    threads_.emplace_back([ctx = c.get()] {
      // A handler that throws ends only itself; the loop goes on.
      for (;;) {
        try {
          ctx->run();
          return;
        } catch (const std::exception& e) {
          log_error("engine", std::string("unexpected failure: ") + e.what());
        } catch (...) {
          log_error("engine", "unexpected failure");
        }
      }
    });
}

// Must not be called from a pool thread, which would have to join itself.
void io_pool::stop() {
  guards_.clear();
  for (auto& c : contexts_) c->stop();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

}  // namespace engine
