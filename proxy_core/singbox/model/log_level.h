/*
 * Lists the seven engine log levels for the enum_text lookups, each with the same text as name and
 * key.
 */
#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core::singbox {

// The engine's log level. In proxy_core::singbox because proxy_core::LogLevel
// is the app logger's own.
enum class LogLevel { trace, debug, info, warn, error, fatal, panic };

}  // namespace proxy_core::singbox

template <>
struct proxy_core::EnumInfo<proxy_core::singbox::LogLevel> {
  using LogLevel = proxy_core::singbox::LogLevel;
  // The text form leaves the namespace out, so warn prints as "LogLevel.warn".
  static constexpr const char* typeName = "LogLevel";
  // The size must match the list: one too small does not compile, one too large adds an entry with
  // null texts.
  static constexpr std::array<EnumEntry<LogLevel>, 7> entries{{
      EnumEntry<LogLevel>{LogLevel::trace, "trace", "trace"},
      EnumEntry<LogLevel>{LogLevel::debug, "debug", "debug"},
      EnumEntry<LogLevel>{LogLevel::info, "info", "info"},
      EnumEntry<LogLevel>{LogLevel::warn, "warn", "warn"},
      EnumEntry<LogLevel>{LogLevel::error, "error", "error"},
      EnumEntry<LogLevel>{LogLevel::fatal, "fatal", "fatal"},
      EnumEntry<LogLevel>{LogLevel::panic, "panic", "panic"},
  }};
};
