/*
 * Converts between level names and log_level. Parsing matches exact lower-case names and yields
 * nullopt otherwise, while naming gives the upper-case form.
 */
#include "base/log_level.h"

namespace engine {

std::optional<log_level> parse_log_level(std::string_view name) {
  if (name == "trace") return log_level::trace;
  if (name == "debug") return log_level::debug;
  if (name == "info") return log_level::info;
  // Both spellings map to one level, so naming the parsed "warning" gives "WARN".
  if (name == "warn" || name == "warning") return log_level::warn;
  if (name == "error") return log_level::error;
  if (name == "fatal") return log_level::fatal;
  if (name == "panic") return log_level::panic;
  return std::nullopt;
}

std::string_view log_level_name(log_level level) {
  switch (level) {
    case log_level::trace:
      return "TRACE";
    case log_level::debug:
      return "DEBUG";
    case log_level::info:
      return "INFO";
    case log_level::warn:
      return "WARN";
    case log_level::error:
      return "ERROR";
    case log_level::fatal:
      return "FATAL";
    case log_level::panic:
      return "PANIC";
    case log_level::off:
      return "OFF";
  }
  // Reached when the value matches none of the enumerators, as after a cast from an integer.
  return "?";
}

}  // namespace engine
