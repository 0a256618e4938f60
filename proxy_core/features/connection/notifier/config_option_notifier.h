#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "proxy_core/singbox/model/singbox_config_option.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// Whether the engine options of the moment differ from those last applied
// to the running engine: the connect button then reconnects instead of
// disconnecting. Changes that follow the last one taken within 100 ms are
// not taken (the option writes themselves always happen).
class ConfigOptionNotifier : public rt::AsyncNotifier<bool> {
 public:
  static constexpr rt::Millis kQuietInterval{100};

  rt::Task<bool> build() override;

  // When the last option change was taken (container clock); none before.
  std::optional<std::chrono::steady_clock::time_point> lastChangeTime() const { return lastChangeTime_; }

 private:
  void onOptions(bool running, const std::optional<SingboxConfigOption>& lastApplied,
                 const rt::AsyncValue<SingboxConfigOption>* previous, const rt::AsyncValue<SingboxConfigOption>& next);

  std::optional<std::chrono::steady_clock::time_point> lastChangeTime_;
  std::uint64_t builds_ = 0;
  bool settling_ = false;  // inside the build's immediate first call
};

inline const rt::AsyncNotifierProvider<ConfigOptionNotifier> configOptionNotifierProvider(
    "configOptionNotifierProvider");

}  // namespace proxy_core
