// Per-test set-up of the engine: a fresh working directory, a fresh status
// port, and a stop at the end.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine_library.h"
#include "test_config.h"
#include "test_net.h"

namespace engine_test {

class engine_fixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine_library& lib() { return engine_library::get(); }
  post_box& box() { return engine_library::box(); }

  // Status names posted so far, in order.
  std::vector<std::string> statuses();
  std::vector<nlohmann::json> status_messages();
  // Waits until the n-th status message (1-based) has arrived.
  bool wait_statuses(std::size_t n, int timeout_ms = 10000);
  // Waits until a status message with this name arrives after the first skip ones.
  bool wait_status(const std::string& status, std::size_t skip = 0, int timeout_ms = 10000);

  // Writes the configuration into the working directory, returns its path.
  std::string write_config(const std::string& name, const std::string& text);
  // Options with the test's free ports and the local test address.
  std::string options(std::map<std::string, std::string> extra = {});
  // Starts with the configuration and options; true once "Started".
  bool start_engine(const std::string& config, std::map<std::string, std::string> extra = {});

  // Group messages on a port, decoded.
  std::vector<nlohmann::json> group_messages(long long port);

  std::string dir_;
  long long status_port_ = 0;
  std::uint16_t mixed_port_ = 0;
  std::uint16_t dns_port_ = 0;
};

}  // namespace engine_test
