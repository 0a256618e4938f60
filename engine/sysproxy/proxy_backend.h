// A desktop's proxy settings as named values (each value in the form the
// desktop's tool reads and writes), and what pointing them at the mixed
// port means there.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

using proxy_settings = std::map<std::string, std::string>;

class proxy_backend {
 public:
  virtual ~proxy_backend() = default;
  // Stable name kept in the journal ("gsettings", "kde", "networksetup",
  // "file:/path").
  virtual std::string name() const = 0;
  // The current values of the settings that desired() names; nullopt when
  // they cannot be read.
  virtual std::optional<proxy_settings> read(const proxy_settings& keys) = 0;
  virtual bool write(const proxy_settings& values) = 0;
  virtual proxy_settings desired(std::uint16_t port) = 0;

  // The backend a journal names, or the one this desktop offers. The
  // environment variable ENGINE_SYSTEM_PROXY ("gsettings", "kde",
  // "networksetup", "file:/path", "none") overrides the detection.
  static std::unique_ptr<proxy_backend> by_name(const std::string& name);
  static std::unique_ptr<proxy_backend> detect();
};

}  // namespace engine
