// Builds engine configurations in the form that the connect flow writes,
// and option records with the 33 keys.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine_test {

struct test_node {
  std::string type = "shadowsocks";
  std::uint16_t port = 0;
  std::string method = "aes-256-gcm";
  std::string password = "node-password-1";
  std::string server = "127.0.0.1";
  std::string sni;       // trojan
  bool insecure = true;  // trojan
  std::string username;  // socks, http
};

// The generated configuration with one outbound per node (tags proxy-0, ...).
std::string make_config(const std::vector<test_node>& nodes, std::uint16_t mixed_port = 12334,
                        std::uint16_t dns_port = 16450, const std::string& secret = "CtrlSecret0123456");

// The option record; values override the defaults ("key" -> raw JSON text).
std::string make_options(const std::map<std::string, std::string>& values);

std::string quoted(const std::string& s);

}  // namespace engine_test
