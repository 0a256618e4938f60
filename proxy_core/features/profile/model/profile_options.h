#pragma once

#include <QString>
#include <chrono>

namespace proxy_core {

// How often a remote profile should be refreshed, as announced by its source.
struct ProfileOptions {
  std::chrono::milliseconds updateInterval{0};

  bool operator==(const ProfileOptions&) const = default;
  QString toString() const;
};

std::size_t qHash(const ProfileOptions& o, std::size_t seed = 0);

}  // namespace proxy_core
