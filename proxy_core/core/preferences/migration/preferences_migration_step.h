#pragma once

#include "runtime/task.h"

namespace proxy_core {

// One step of the stored layout, from version i to i + 1.
class PreferencesMigrationStep {
 public:
  virtual ~PreferencesMigrationStep() = default;
  // Completes once its rewrites are stored; fails when the store refuses one.
  virtual rt::Task<void> migrate() = 0;
};

}  // namespace proxy_core
