// Bulk download through the engine's mixed port beside Debian's clients on
// the same path to the same server:
//   shadowsocks: engine -> ss-server  vs  ss-local -> ss-server
//   trojan:      engine -> trojan     vs  trojan (client mode) -> trojan
// with the CPU time per GB of each, and the time of parse for documents of
// 10k, 50k and 100k outbounds.
// Usage: engine_bench [megabytes per run, default 256] [rounds, default 3]
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench_cpu.h"
#include "bench_parse.h"
#include "bench_paths.h"
#include "bench_trojan.h"
#include "engine_library.h"
#include "test_config.h"
#include "test_net.h"

using namespace engine_test;

namespace {

struct figures {
  // The start values are the worst possible, so that the first good round replaces them: best_of
  // raises the rates with max and lowers the costs with min.
  double engine = 0, reference = 0;              // best MB/s
  double engine_cpu = 1e9, reference_cpu = 1e9;  // least CPU seconds per GB
};

// One download; its MB/s, and the CPU seconds per GB that cpu() counted.
template <typename Cpu>
std::pair<double, double> measured(std::uint16_t port, std::uint16_t web, std::size_t bytes, Cpu cpu) {
  // cpu() returns a running total, so the difference around the download is what this run used.
  // For 256 MB the divisor is 0.25 GB, and 0.5 s of CPU time becomes 2 s per GB.
  double before = cpu();
  double mbps = engine_bench::socks_download_mbps(port, web, bytes);
  double per_gb = (cpu() - before) / (static_cast<double>(bytes) / (1024.0 * 1024 * 1024));
  // A failed download may have used hardly any CPU and would look cheap, so its cost is set to 1e9
  // and cannot win the minimum.
  return {mbps, mbps > 0 ? per_gb : 1e9};
}

figures best_of(int rounds, std::size_t bytes, std::uint16_t engine_port, std::uint16_t ref_port, std::uint16_t web,
                const std::set<pid_t>& engine_threads, pid_t reference_pid) {
  figures f;
  // The engine runs inside this process, beside the code that does the downloading, so only the
  // thread ids gathered by run_engine are counted. The reference client is a process of its own
  // and is read as a whole.
  auto engine_cpu = [&] { return engine_bench::threads_cpu_seconds(engine_threads); };
  auto reference_cpu = [&] { return engine_bench::process_cpu_seconds(reference_pid); };
  // Engine and reference take turns within a round, so that a slow spell of the machine is likely
  // to touch both. The four best values are picked separately and may come from different rounds.
  for (int i = 0; i < rounds; ++i) {
    auto [e, ec] = measured(engine_port, web, bytes, engine_cpu);
    auto [r, rc] = measured(ref_port, web, bytes, reference_cpu);
    f.engine = std::max(f.engine, e);
    f.reference = std::max(f.reference, r);
    f.engine_cpu = std::min(f.engine_cpu, ec);
    f.reference_cpu = std::min(f.reference_cpu, rc);
  }
  return f;
}

void print(const char* name, const char* ref_name, const figures& f) {
  // A ratio above 1 means the engine is faster, a cpu ratio above 1 that it uses more CPU per GB:
  // 120 against 100 MB/s prints 1.20. A reference of zero prints 0 instead of dividing by it.
  std::printf(
      "%-28s engine %8.1f MB/s %5.2f cpu-s/GB   %-14s %8.1f MB/s %5.2f cpu-s/GB   ratio %.2f   cpu ratio %.2f\n", name,
      f.engine, f.engine_cpu, ref_name, f.reference, f.reference_cpu, f.reference > 0 ? f.engine / f.reference : 0.0,
      f.reference_cpu > 0 ? f.engine_cpu / f.reference_cpu : 0.0);
}

// Starts the engine; threads receives the ids of the threads it started.
bool run_engine(const std::string& dir, long long status_port, const std::string& config, std::uint16_t mixed,
                std::set<pid_t>& threads) {
  auto& lib = engine_library::get();
  // This must be read before the engine starts: a thread listed later but not here is put down to
  // the engine.
  auto before_start = engine_bench::own_threads();
  write_text(dir + "/bench.json", config);
  if (lib.call_options(make_options({{"mixed-port", std::to_string(mixed)},
                                     {"local-dns-port", std::to_string(free_port())},
                                     {"log-level", "\"warn\""}})) != "")
    return false;
  // The count is taken before the call, so that texts arriving while call_start still runs also
  // satisfy the wait below. With 3 texts already there, it waits for 5.
  std::size_t before = engine_library::box().texts(status_port).size();
  if (lib.call_start(dir + "/bench.json") != "") return false;
  engine_library::box().wait(
      status_port, [before](const std::vector<std::string>& t) { return t.size() >= before + 2; },
      std::chrono::seconds(10));
  bool up = wait_listening(mixed);
  threads.clear();
  // The threads are listed only after the wait for the port, so that those created during the
  // start are included.
  for (pid_t t : engine_bench::own_threads())
    if (!before_start.count(t)) threads.insert(t);
  return up;
}

void stop_engine(long long status_port) {
  auto& lib = engine_library::get();
  // As in run_engine, the count comes before the call. Waiting for two more texts, for at most 10
  // s, keeps the texts of this stop from being taken for those of the next start.
  std::size_t before = engine_library::box().texts(status_port).size();
  lib.call_stop();
  engine_library::box().wait(
      status_port, [before](const std::vector<std::string>& t) { return t.size() >= before + 2; },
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
  // Set-up comes before the parse runs and the first start. run_engine and stop_engine later look
  // up the engine's texts under the same status_port.
  if (lib.call_setup(dir, dir, dir + "/tmp", status_port) != "") {
    std::fprintf(stderr, "engine set-up failed\n");
    return 1;
  }
  engine_bench::print_parse_times(dir, rounds);
  // One web server serves the downloads of both parts, so the compared paths differ in the proxies
  // between, not in the source.
  http_server web;
  std::printf("download of %zu MB per run, best of %d rounds (CPU: the engine's threads, the client's process)\n", mb,
              rounds);

  if (file_exists("/usr/bin/ss-server") && file_exists("/usr/bin/ss-local")) {
    for (const char* method : {"aes-128-gcm", "aes-256-gcm", "chacha20-ietf-poly1305"}) {
      std::uint16_t ss_port = free_port(), local_port = free_port(), mixed = free_port();
      child_process server(
          {"/usr/bin/ss-server", "-s", "127.0.0.1", "-p", std::to_string(ss_port), "-k", "bench-pw", "-m", method});
      child_process local({"/usr/bin/ss-local", "-s", "127.0.0.1", "-p", std::to_string(ss_port), "-b", "127.0.0.1",
                           "-l", std::to_string(local_port), "-k", "bench-pw", "-m", method});
      // Both ends must listen before anything is measured. A method that fails here is skipped and
      // the next one still gets its turn.
      if (!wait_listening(ss_port) || !wait_listening(local_port)) {
        std::fprintf(stderr, "ss-server/ss-local did not start\n");
        continue;
      }
      test_node node;
      node.method = method;
      node.password = "bench-pw";
      node.port = ss_port;
      std::set<pid_t> threads;
      if (!run_engine(dir, status_port, make_config({node}), mixed, threads)) {
        std::fprintf(stderr, "engine did not start\n");
        continue;
      }
      print((std::string("shadowsocks ") + method).c_str(), "ss-local",
            best_of(rounds, bytes, mixed, local_port, web.port(), threads, local.pid()));
      stop_engine(status_port);
    }
  } else {
    std::printf("shadowsocks: ss-server or ss-local missing, skipped\n");
  }

  engine_bench::trojan_bench tb(dir);
  if (tb.available()) {
    std::uint16_t mixed = free_port();
    std::set<pid_t> threads;
    // The order matters: tb.start() creates the server object that node(), client_port() and
    // client_pid() use, and sets SSL_CERT_FILE before the engine starts. If it fails, the && keeps
    // tb.node() from being reached.
    if (tb.start() && run_engine(dir, status_port, make_config({tb.node()}), mixed, threads))
      print("trojan (TLS)", "trojan client",
            best_of(rounds, bytes, mixed, tb.client_port(), web.port(), threads, tb.client_pid()));
    else
      std::printf("trojan: the bench could not start\n");
    stop_engine(status_port);
  } else {
    std::printf("trojan: /usr/bin/trojan or openssl missing, skipped\n");
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
