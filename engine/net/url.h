// An http or https address split into its parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct url {
  bool https = false;
  std::string host;
  std::uint16_t port = 80;
  std::string target = "/";  // path and query

  static std::optional<url> parse(std::string_view text);
  std::string host_header() const;
};

}  // namespace engine
