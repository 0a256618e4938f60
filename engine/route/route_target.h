#pragma once

namespace engine {

// Where a connection goes: the proxy group, straight out, or nowhere.
enum class route_target { proxy, bypass, block };

}  // namespace engine
