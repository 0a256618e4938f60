#pragma once

#include <functional>

#include "proxy_core/features/config_option/config_option_failure.h"
#include "proxy_core/singbox/model/singbox_config_option.h"
#include "runtime/task.h"

namespace proxy_core {

// Where the connection repository gets the option record from.
class ConfigOptionRepository {
 public:
  using GetConfigOption = std::function<rt::Task<SingboxConfigOption>()>;

  explicit ConfigOptionRepository(GetConfigOption getConfigOption) : getConfigOption_(std::move(getConfigOption)) {}

  // The current record; any failure while obtaining it becomes
  // ConfigOptionFailure::unexpected. Never fails otherwise.
  rt::Deferred<SingboxConfigOption, ConfigOptionFailure> getFullSingboxConfigOption() const;

 private:
  GetConfigOption getConfigOption_;
};

}  // namespace proxy_core
