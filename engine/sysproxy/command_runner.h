// Runs a desktop tool (gsettings, kwriteconfig, networksetup) and collects
// its output, with a time-out.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class command_runner {
 public:
  struct result {
    int status = -1;  // exit status; -1 when it could not run or timed out
    std::string out;
  };
  static result run(const std::vector<std::string>& argv, int timeout_ms = 5000);
  // The full path of a program on PATH, if any.
  static std::optional<std::string> find(const std::string& program);
};

}  // namespace engine
