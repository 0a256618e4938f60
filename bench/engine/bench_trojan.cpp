#include "bench_trojan.h"

#include <cstdlib>

namespace engine_bench {

trojan_bench::trojan_bench(const std::string& dir) : dir_(dir + "/trojan") {}

bool trojan_bench::available() const { return engine_test::have_trojan(); }

bool trojan_bench::start() {
  std::system(("mkdir -p '" + dir_ + "'").c_str());
  server_ = std::make_unique<engine_test::trojan_server>(dir_, "bench-trojan-pw");
  // The engine trusts the test authority the way the system store would.
  ::setenv("SSL_CERT_FILE", server_->ca_file().c_str(), 1);
  return server_->start() && server_->start_client();
}

engine_test::test_node trojan_bench::node() const { return server_->node(false); }

}  // namespace engine_bench
