// The command client of command 13: posts the group array to its port when
// it starts, when the engine starts, and whenever a selection or a delay
// changes.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

class group_publisher {
 public:
  void set_port(std::optional<long long> port);
  // source returns the current group array, or nullopt while not running.
  void set_source(std::function<std::optional<std::string>()> source);
  void publish();

 private:
  std::mutex mutex_;
  std::optional<long long> port_;
  std::function<std::optional<std::string>()> source_;
  std::string last_;
};

}  // namespace engine
