/*
 * Severity rises with the enumerator order, which lets logger::enabled filter with a plain
 * comparison.
 */
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class log_level { trace = 0, debug, info, warn, error, fatal, panic, off };

std::optional<log_level> parse_log_level(std::string_view name);
std::string_view log_level_name(log_level level);

}  // namespace engine
