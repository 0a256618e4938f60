// The trojan path of the benchmark: Debian's trojan as server and as the
// reference client, the engine's node pointing at the same server.
#pragma once

#include <memory>
#include <string>

#include "trojan_server.h"

namespace engine_bench {

class trojan_bench {
 public:
  explicit trojan_bench(const std::string& dir);
  bool available() const;
  bool start();
  std::uint16_t client_port() const { return server_->client_port(); }
  pid_t client_pid() const { return server_->client_pid(); }
  engine_test::test_node node() const;

 private:
  std::string dir_;
  std::unique_ptr<engine_test::trojan_server> server_;
};

}  // namespace engine_bench
