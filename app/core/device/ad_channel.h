#pragma once

#include <QString>
#include <optional>

namespace app {

// The distribution channel of this copy, set once by main before the
// start-up (none until then).
const std::optional<QString>& adChannel();
void setAdChannel(QString channel);

}  // namespace app
