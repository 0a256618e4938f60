/*
 * Times the engine library's parse call on generated configurations of 10,000, 50,000 and 100,000
 * nodes. For each size the text is built and written once, outside the timed part, then parsed for
 * the given number of rounds, and the fastest one is printed.
 */
#include "bench_parse.h"

#include <chrono>
#include <cstdio>

#include "engine_library.h"
#include "test_config.h"
#include "test_net.h"

namespace engine_bench {

namespace {

// The connect flow's form with n shadowsocks nodes, all listed by the
// selector (and so by the implicit "auto").
std::string document(std::size_t n) {
  std::vector<engine_test::test_node> nodes(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The remainder keeps ports between 10000 and 59999, within 16 bits. Node 50,000 gets port
    // 10000 again, but its server name and password still differ.
    nodes[i].port = static_cast<std::uint16_t>(10000 + i % 50000);
    nodes[i].password = "node-password-" + std::to_string(i);
    nodes[i].server = "node" + std::to_string(i) + ".example";
  }
  return engine_test::make_config(nodes);
}

}  // namespace

void print_parse_times(const std::string& dir, int rounds) {
  auto& lib = engine_test::engine_library::get();
  for (std::size_t n : {10000u, 50000u, 100000u}) {
    std::string text = document(n);
    std::string temp = dir + "/parse-in.json", final_path = dir + "/parse-out.json";
    engine_test::write_text(temp, text);
    double best = 1e9;
    std::string err;
    for (int r = 0; r < rounds; ++r) {
      auto start = std::chrono::steady_clock::now();
      err = lib.call_parse(final_path, temp);
      best =
          std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!err.empty()) {
      std::printf("parse %6zu outbounds: failed: %s\n", n, err.substr(0, 200).c_str());
      continue;
    }
    // The last figure makes sizes comparable: 500 ms for 50,000 nodes is 10 ms per 1k.
    std::printf("parse %6zu outbounds (%5.1f MB)   %8.1f ms   %6.2f ms per 1k outbounds\n", n,
                static_cast<double>(text.size()) / 1e6, best, best / static_cast<double>(n) * 1000);
  }
}

}  // namespace engine_bench
