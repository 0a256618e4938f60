#include "base/logger.h"

#include <chrono>
#include <ctime>

namespace engine {

logger& logger::instance() {
  static auto* l = new logger();
  return *l;
}

void logger::open(const std::string& path, log_level level, bool timestamp) {
  std::lock_guard lock(mutex_);
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  timestamp_ = timestamp;
  level_.store(level);
  if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
}

void logger::close() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  level_.store(log_level::off);
}

void logger::add_secret(const std::string& secret) {
  if (secret.size() < 3) return;
  std::lock_guard lock(mutex_);
  for (const auto& s : secrets_)
    if (s == secret) return;
  secrets_.push_back(secret);
}

void logger::clear_secrets() {
  std::lock_guard lock(mutex_);
  secrets_.clear();
}

std::string logger::mask(std::string_view text) const {
  std::string out(text);
  for (const auto& s : secrets_) {
    std::size_t pos = 0;
    while ((pos = out.find(s, pos)) != std::string::npos) {
      out.replace(pos, s.size(), "********");
      pos += 8;
    }
  }
  return out;
}

void logger::write(log_level level, std::string_view module, std::string_view text) {
  if (!enabled(level)) return;
  std::lock_guard lock(mutex_);
  if (!file_) return;
  std::string line;
  if (timestamp_) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::size_t n = std::strftime(buf, sizeof buf, "%z %Y-%m-%d %H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03d ", static_cast<int>(ms));
    line += buf;
  }
  line += log_level_name(level);
  line += ' ';
  line += module;
  line += ": ";
  line += mask(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace engine
