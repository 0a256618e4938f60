// Makes the outbound for one node, direct, block or dns entry of the
// configuration (groups are made by the engine instance).
#pragma once

#include <memory>

#include "config/engine_config.h"
#include "outbound/outbound.h"

namespace engine {

class outbound_factory {
 public:
  static std::shared_ptr<outbound> make(const outbound_config& c);
};

}  // namespace engine
