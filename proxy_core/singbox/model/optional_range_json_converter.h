#pragma once

#include <QString>

#include "proxy_core/utils/optional_range.h"

namespace proxy_core {

// A range as the text of OptionalRange::format.
struct OptionalRangeJsonConverter {
  static QString toJson(const OptionalRange& r) { return r.format(); }
};

}  // namespace proxy_core
