/*
 * Measures one HTTP download through a SOCKS5 proxy: it connects, asks the web server for a number
 * of bytes, reads until the connection ends and turns the elapsed time into a rate.
 */
#include "bench_paths.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "test_net.h"

namespace engine_bench {

double socks_download_mbps(std::uint16_t proxy_port, std::uint16_t web_port, std::size_t bytes) {
  int fd = engine_test::socks5_connect(proxy_port, "127.0.0.1", web_port);
  if (fd < 0) return 0;
  engine_test::set_timeouts(fd, 20000);
  // The clock starts after the SOCKS5 connection is made, so its set-up is not in the rate.
  auto start = std::chrono::steady_clock::now();
  engine_test::send_all(fd, "GET /bulk?" + std::to_string(bytes) + " HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n");
  std::size_t got = 0;
  static char buf[1 << 18];
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  auto secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::close(fd);
  if (got < bytes) return 0;
  return static_cast<double>(bytes) / (1024.0 * 1024.0) / secs;
}

}  // namespace engine_bench
