// Debian's trojan (server and client mode) on free loopback ports, with a
// certificate authority and a "localhost" certificate made for the test.
#pragma once

#include <cstdint>
#include <string>

#include "test_config.h"
#include "test_net.h"

namespace engine_test {

inline bool have_trojan() { return file_exists("/usr/bin/trojan") && file_exists("/usr/bin/openssl"); }

class trojan_server {
 public:
  // Makes ca.pem, cert.pem and key.pem in dir.
  explicit trojan_server(std::string dir, std::string password = "trojan-test-pw");
  bool start();         // the server; true once listening
  bool start_client();  // a trojan client (SOCKS5) towards it
  std::uint16_t port() const { return port_; }
  std::uint16_t client_port() const { return client_port_; }
  pid_t client_pid() const { return client_.pid(); }
  std::string ca_file() const { return dir_ + "/ca.pem"; }
  const std::string& password() const { return password_; }
  // A node for the engine configuration ("localhost" as SNI).
  test_node node(bool insecure = false, const std::string& sni = "localhost") const;

 private:
  std::string dir_, password_;
  std::uint16_t port_ = 0, client_port_ = 0, fallback_port_ = 0;
  child_process server_, client_;
  bool certs_ = false;
};

}  // namespace engine_test
