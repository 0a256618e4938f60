// The last measured delay of each outbound (0 untested, 65535 failed), and
// a callback when a delay or a group's selection changes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace engine {

class delay_history {
 public:
  static constexpr std::uint16_t untested = 0;
  static constexpr std::uint16_t failed = 65535;

  std::uint16_t get(const std::string& tag) const;
  void set(const std::string& tag, std::uint16_t delay);

  void on_change(std::function<void()> cb);
  void notify() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::uint16_t> delays_;
  std::function<void()> cb_;
};

}  // namespace engine
