#pragma once

#include <QString>
#include <chrono>

namespace proxy_core {

// The local time of day of a record, "10:20:30.123456"; the fraction has
// three digits when the sub-millisecond part is zero.
QString logTimeText(std::chrono::system_clock::time_point time);

}  // namespace proxy_core
