// The engine's log: one file (normally "box.log" in the working directory),
// lines filtered by level. Registered secrets are masked in every line as a
// second line of defence; callers never pass passwords in the first place.
#pragma once

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/log_level.h"

namespace engine {

class logger {
 public:
  static logger& instance();

  // Opens (appending) the given file; an empty path closes the output.
  void open(const std::string& path, log_level level, bool timestamp);
  void close();
  void set_level(log_level level) { level_.store(level); }
  bool enabled(log_level level) const { return level >= level_.load() && level_.load() != log_level::off; }

  void add_secret(const std::string& secret);
  void clear_secrets();

  void write(log_level level, std::string_view module, std::string_view text);

 private:
  logger() = default;
  std::string mask(std::string_view text) const;

  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  bool timestamp_ = true;
  std::atomic<log_level> level_{log_level::off};
  std::vector<std::string> secrets_;
};

inline bool log_enabled(log_level level) { return logger::instance().enabled(level); }
inline void log_trace(std::string_view m, std::string_view t) { logger::instance().write(log_level::trace, m, t); }
inline void log_debug(std::string_view m, std::string_view t) { logger::instance().write(log_level::debug, m, t); }
inline void log_info(std::string_view m, std::string_view t) { logger::instance().write(log_level::info, m, t); }
inline void log_warn(std::string_view m, std::string_view t) { logger::instance().write(log_level::warn, m, t); }
inline void log_error(std::string_view m, std::string_view t) { logger::instance().write(log_level::error, m, t); }

}  // namespace engine
