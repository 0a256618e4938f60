/*
 * Filters records by level and passes them to the root printer, then to the taps, all under one
 * lock. The printers and the level live in a single shared state created on first use.
 */
#include "proxy_core/core/logger/log_root.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

namespace proxy_core {

namespace {
struct RootState {
  // Recursive: a printer may trigger a Qt warning, which is logged again.
  std::recursive_mutex mutex;
  std::shared_ptr<LogPrinter> printer;
  std::map<std::uint64_t, std::shared_ptr<LogPrinter>> taps;
  std::uint64_t nextTap = 1;
  // Atomic, so a level check needs no lock and disabled records stay cheap.
  std::atomic<int> level{static_cast<int>(LogLevel::All)};
};

RootState& state() {
  // Never destroyed: loggers may run during static destruction.
  static auto* s = new RootState;
  return *s;
}
}  // namespace

void LogRoot::setPrinter(std::shared_ptr<LogPrinter> printer) {
  std::lock_guard lock(state().mutex);
  state().printer = std::move(printer);
}

std::shared_ptr<LogPrinter> LogRoot::printer() {
  std::lock_guard lock(state().mutex);
  return state().printer;
}

void LogRoot::setLevel(LogLevel level) { state().level = static_cast<int>(level); }

LogLevel LogRoot::level() { return static_cast<LogLevel>(state().level.load()); }

// Compares ranks: with the level at Info (4), Warning (8) passes and Debug (2) does not.
bool LogRoot::isEnabled(LogLevel level) { return static_cast<int>(level) >= state().level.load(); }

void LogRoot::print(const LogRecord& record) {
  if (!isEnabled(record.level)) return;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.printer) s.printer->print(record);
  // Copy: a tap may be removed while printing.
  const auto taps = s.taps;
  for (const auto& [_, tap] : taps) tap->print(record);
}

rt::Subscription LogRoot::addTap(std::shared_ptr<LogPrinter> printer) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Ids are not reused, so an old handle cannot remove a newer tap.
  const auto id = s.nextTap++;
  s.taps.emplace(id, std::move(printer));
  return rt::Subscription([id] {
    std::lock_guard lock(state().mutex);
    state().taps.erase(id);
  });
}

}  // namespace proxy_core
