/*
 * Writes filtered log lines to one append-mode file. A line passes the level check without the
 * lock, then is built, masked, escaped and flushed under mutex_, which also guards the file handle
 * and the secrets.
 */
#include "base/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "base/text_escape.h"

namespace engine {

logger& logger::instance() {
  // Allocated once and not deleted, so logging still works while other static objects are being
  // destroyed.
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
  if (path.empty()) return;
  // Owner-only: the log names the sites that were visited.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  // On failure file_ stays null and write drops its lines.
  if (fd < 0) return;
  ::fchmod(fd, 0600);
  file_ = ::fdopen(fd, "a");
  if (!file_) ::close(fd);
}

void logger::close() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  level_.store(log_level::off);
}

void logger::add_secret(const std::string& secret) {
  // Masking one or two characters would blot out ordinary text.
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
      // Skips the eight asterisks just inserted; otherwise a secret such as "***" would match
      // inside its own mask forever.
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
  // Names and texts from clients and configurations may hold line breaks
  // or other control characters: one event stays one line.
  append_escaped(line, module);
  line += ": ";
  // Masking comes before escaping, because a secret holding a line break would no longer match
  // once escaped.
  append_escaped(line, mask(text));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace engine
