// Small upstream servers for the engine tests: a SOCKS5 proxy with
// user/password, an HTTP CONNECT proxy with Basic credentials, and a DNS
// server that answers every A query with one address and records what came.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine_test {

class upstream_proxy {
 public:
  enum class kind { socks5, http_connect };
  upstream_proxy(kind k, std::string user, std::string pass);
  ~upstream_proxy();
  std::uint16_t port() const { return port_; }
  int tunnels() const { return tunnels_.load(); }

 private:
  void serve(int fd);
  bool socks_handshake(int fd, std::string& host, std::uint16_t& port);
  bool http_handshake(int fd, std::string& host, std::uint16_t& port);

  kind kind_;
  std::string user_, pass_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> tunnels_{0};
  std::thread thread_;
};

class fake_dns_server {
 public:
  explicit fake_dns_server(std::string answer_ip);
  ~fake_dns_server();
  std::uint16_t port() const { return port_; }  // UDP and TCP
  // Names asked over each transport, in order.
  std::vector<std::string> udp_names();
  std::vector<std::string> tcp_names();

 private:
  std::string answer(const std::string& query, std::string& name) const;
  std::string ip_;
  int udp_fd_ = -1, tcp_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> udp_, tcp_;
  std::thread udp_thread_, tcp_thread_;
};

// Sends one A query for name to the DNS port over UDP (or TCP); returns the
// answer's first A record as text, "SERVFAIL", or "" on time-out.
std::string dns_query(std::uint16_t port, const std::string& name, bool tcp = false);

}  // namespace engine_test
