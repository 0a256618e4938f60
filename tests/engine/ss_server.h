// Debian's shadowsocks-libev server on a free loopback port.
#pragma once

#include <cstdint>
#include <string>

#include "test_net.h"

namespace engine_test {

// Runs ss-server as a child process that ends with the struct; wait for ready() before sending
// traffic.
inline bool have_ss_server() { return file_exists("/usr/bin/ss-server"); }

struct ss_server {
  std::uint16_t port = 0;
  child_process proc;

  ss_server(const std::string& method, const std::string& password) : port(free_port()) {
    proc = child_process({"/usr/bin/ss-server", "-s", "127.0.0.1", "-p", std::to_string(port), "-k", password, "-m",
                          method, "-t", "30"});
  }
  // False if nothing accepts TCP within 5 seconds, for instance because the child exited.
  bool ready() { return wait_listening(port, 5000); }
};

}  // namespace engine_test
