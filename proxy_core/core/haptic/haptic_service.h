/*
 * Exposes haptic feedback as a boolean notifier whose three public methods differ only in the
 * strength they hand to one private method, where the on/off state is checked before the platform
 * is reached.
 */
#pragma once

#include "proxy_core/core/haptic/haptic_platform.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// Haptic feedback on or off ("haptic_feedback", absent means on).
class HapticService : public rt::Notifier<bool> {
 public:
  bool build() override;
  rt::Task<void> lightImpact() { return impact(HapticImpact::Light); }
  rt::Task<void> mediumImpact() { return impact(HapticImpact::Medium); }
  rt::Task<void> heavyImpact() { return impact(HapticImpact::Heavy); }

 private:
  rt::Task<void> impact(HapticImpact impact);
};

inline const rt::NotifierProvider<HapticService> hapticServiceProvider("hapticServiceProvider");

}  // namespace proxy_core
