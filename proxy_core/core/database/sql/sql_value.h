#pragma once

#include <QString>
#include <cstdint>
#include <variant>

namespace proxy_core {

// One bound parameter or one column value: NULL, integer, real or text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, QString>;

inline bool isNull(const SqlValue& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace proxy_core
