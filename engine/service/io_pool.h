// A few event loops, one thread each; connections are spread over them so
// that each connection stays on one thread.
#pragma once

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

namespace engine {

class io_pool {
 public:
  explicit io_pool(unsigned size);
  ~io_pool();

  asio::io_context& first() { return *contexts_.front(); }
  asio::io_context& next();
  void run();
  void stop();  // stops and joins; the loops keep their pending work until destroyed

 private:
  std::vector<std::unique_ptr<asio::io_context>> contexts_;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards_;
  std::vector<std::thread> threads_;
  std::size_t next_ = 0;
};

}  // namespace engine
