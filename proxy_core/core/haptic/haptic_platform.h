#pragma once

#include <memory>

#include "runtime/provider/provider.h"

namespace proxy_core {

enum class HapticImpact { Light, Medium, Heavy };

// The platform's haptic engine. Desktop Linux has none, so the default does
// nothing; tests put a recorder in its place.
class HapticPlatform {
 public:
  virtual ~HapticPlatform() = default;
  virtual rt::Task<void> impact(HapticImpact impact) = 0;
};

class NoHapticPlatform final : public HapticPlatform {
 public:
  rt::Task<void> impact(HapticImpact) override { co_return; }
};

inline const rt::Provider<std::shared_ptr<HapticPlatform>> hapticPlatformProvider(
    "hapticPlatformProvider",
    [](rt::Ref&) -> std::shared_ptr<HapticPlatform> { return std::make_shared<NoHapticPlatform>(); });

}  // namespace proxy_core
