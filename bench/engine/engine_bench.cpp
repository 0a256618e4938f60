// Bulk download through the engine's mixed port beside Debian's clients on
// the same path to the same server:
//   shadowsocks: engine -> ss-server  vs  ss-local -> ss-server
//   trojan:      engine -> trojan     vs  trojan (client mode) -> trojan
// Usage: engine_bench [megabytes per run, default 256] [rounds, default 3]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_paths.h"
#include "bench_trojan.h"
#include "engine_library.h"
#include "test_config.h"
#include "test_net.h"

using namespace engine_test;

namespace {

struct figures {
  double engine = 0, reference = 0;
};

figures best_of(int rounds, std::size_t bytes, std::uint16_t engine_port, std::uint16_t ref_port, std::uint16_t web) {
  figures f;
  for (int i = 0; i < rounds; ++i) {
    f.engine = std::max(f.engine, engine_bench::socks_download_mbps(engine_port, web, bytes));
    f.reference = std::max(f.reference, engine_bench::socks_download_mbps(ref_port, web, bytes));
  }
  return f;
}

void print(const char* name, const char* ref_name, const figures& f) {
  std::printf("%-28s engine %9.1f MB/s   %-16s %9.1f MB/s   ratio %.2f\n", name, f.engine, ref_name, f.reference,
              f.reference > 0 ? f.engine / f.reference : 0.0);
}

bool run_engine(const std::string& dir, long long status_port, const std::string& config, std::uint16_t mixed) {
  auto& lib = engine_library::get();
  write_text(dir + "/bench.json", config);
  if (lib.call_options(make_options({{"mixed-port", std::to_string(mixed)},
                                     {"local-dns-port", std::to_string(free_port())},
                                     {"log-level", "\"warn\""}})) != "")
    return false;
  std::size_t before = engine_library::box().texts(status_port).size();
  if (lib.call_start(dir + "/bench.json") != "") return false;
  engine_library::box().wait(status_port, [before](const std::vector<std::string>& t) { return t.size() >= before + 2; },
                             std::chrono::seconds(10));
  return wait_listening(mixed);
}

void stop_engine(long long status_port) {
  auto& lib = engine_library::get();
  std::size_t before = engine_library::box().texts(status_port).size();
  lib.call_stop();
  engine_library::box().wait(status_port, [before](const std::vector<std::string>& t) { return t.size() >= before + 2; },
                             std::chrono::seconds(10));
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  std::size_t bytes = mb * 1024 * 1024;
  std::string dir = make_temp_dir();
  const long long status_port = 1;
  auto& lib = engine_library::get();
  if (lib.call_setup(dir, dir, dir + "/tmp", status_port) != "") {
    std::fprintf(stderr, "engine set-up failed\n");
    return 1;
  }
  http_server web;
  std::printf("download of %zu MB per run, best of %d rounds\n", mb, rounds);

  if (file_exists("/usr/bin/ss-server") && file_exists("/usr/bin/ss-local")) {
    for (const char* method : {"aes-128-gcm", "aes-256-gcm", "chacha20-ietf-poly1305"}) {
      std::uint16_t ss_port = free_port(), local_port = free_port(), mixed = free_port();
      child_process server({"/usr/bin/ss-server", "-s", "127.0.0.1", "-p", std::to_string(ss_port), "-k", "bench-pw",
                            "-m", method});
      child_process local({"/usr/bin/ss-local", "-s", "127.0.0.1", "-p", std::to_string(ss_port), "-b", "127.0.0.1",
                           "-l", std::to_string(local_port), "-k", "bench-pw", "-m", method});
      if (!wait_listening(ss_port) || !wait_listening(local_port)) {
        std::fprintf(stderr, "ss-server/ss-local did not start\n");
        continue;
      }
      test_node node;
      node.method = method;
      node.password = "bench-pw";
      node.port = ss_port;
      if (!run_engine(dir, status_port, make_config({node}), mixed)) {
        std::fprintf(stderr, "engine did not start\n");
        continue;
      }
      print((std::string("shadowsocks ") + method).c_str(), "ss-local", best_of(rounds, bytes, mixed, local_port, web.port()));
      stop_engine(status_port);
    }
  } else {
    std::printf("shadowsocks: ss-server or ss-local missing, skipped\n");
  }

  engine_bench::trojan_bench tb(dir);
  if (tb.available()) {
    std::uint16_t mixed = free_port();
    if (tb.start() && run_engine(dir, status_port, make_config({tb.node()}), mixed))
      print("trojan (TLS)", "trojan client", best_of(rounds, bytes, mixed, tb.client_port(), web.port()));
    else
      std::printf("trojan: the bench could not start\n");
    stop_engine(status_port);
  } else {
    std::printf("trojan: /usr/bin/trojan or openssl missing, skipped\n");
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
