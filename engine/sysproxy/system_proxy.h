// Points the desktop's proxy setting at the mixed port while the engine
// runs, crash-safe: the journal is on disk before anything changes, a stop
// puts the previous settings back, and the next setup or start after a
// crash does the same, touching only settings that still hold what the
// engine applied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sysproxy/proxy_backend.h"

namespace engine {

class system_proxy {
 public:
  explicit system_proxy(std::string working_dir);

  // Restores from a journal left behind, if any.
  void recover();
  // Applies the setting for the port (after recover()).
  void apply(std::uint16_t port);
  // Puts the previous settings back if this engine applied any.
  void restore();
  bool active() const { return active_; }

 private:
  bool restore_from(const std::string& journal_path);

  std::string working_dir_;
  bool active_ = false;
};

}  // namespace engine
