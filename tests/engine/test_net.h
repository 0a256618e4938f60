// Loopback helpers for the engine tests: free ports, child processes, a
// small HTTP server, a delaying forwarder and proxy clients. Every blocking
// call has a time-out.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace engine_test {

std::uint16_t free_port();
bool wait_listening(std::uint16_t port, int timeout_ms = 5000);
bool file_exists(const std::string& path);
std::string make_temp_dir();
std::string read_text(const std::string& path);
void write_text(const std::string& path, const std::string& text);

class child_process {
 public:
  child_process() = default;
  explicit child_process(const std::vector<std::string>& argv);
  ~child_process();
  child_process(child_process&& o) noexcept : pid_(o.pid_) { o.pid_ = -1; }
  child_process& operator=(child_process&& o) noexcept;
  pid_t pid() const { return pid_; }
  void kill_now();

 private:
  pid_t pid_ = -1;
};

// Answers "/generate_204" with 204, "/bulk?N" with N bytes, anything else
// with 200 and "hello from the test server".
class http_server {
 public:
  http_server();
  ~http_server();
  std::uint16_t port() const { return port_; }
  int requests() const { return requests_.load(); }

 private:
  void serve(int fd);
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

// Accepts on its own port, waits, then relays to 127.0.0.1:target.
class delay_forwarder {
 public:
  delay_forwarder(std::uint16_t target, int delay_ms);
  ~delay_forwarder();
  std::uint16_t port() const { return port_; }

 private:
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::uint16_t target_;
  int delay_ms_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

int connect_loopback(std::uint16_t port, int timeout_ms = 5000);
void set_timeouts(int fd, int ms);
// Reads until the peer closes (or the time-out); returns what came.
std::string read_all(int fd);
bool send_all(int fd, const std::string& data);

// HTTP GET of path on host:port through a SOCKS5 proxy; the full answer.
std::string socks5_get(std::uint16_t proxy, const std::string& host, std::uint16_t port, const std::string& path,
                       const std::string& user = "", const std::string& pass = "");
// Opens a SOCKS5 tunnel (no auth); returns the socket or -1.
int socks5_connect(std::uint16_t proxy, const std::string& host, std::uint16_t port);
// HTTP CONNECT tunnel then GET; and a plain proxy GET of an absolute URL.
std::string http_connect_get(std::uint16_t proxy, const std::string& host, std::uint16_t port, const std::string& path);
std::string http_proxy_get(std::uint16_t proxy, const std::string& absolute_url);

}  // namespace engine_test
