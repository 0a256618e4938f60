/*
 * Changes the desktop's proxy setting and undoes the change later, in this process or the next.
 * apply() records the present values in the journal and then writes the engine's own. restore()
 * and recover() share restore_from(), which compares the desktop with the journal and puts back
 * what is still the engine's. The journal file carries the state between runs, while active_
 * covers this object alone.
 */
#include "sysproxy/system_proxy.h"

#include <atomic>
#include <fstream>

#include "base/logger.h"
#include "sysproxy/proxy_journal.h"

namespace engine {

namespace {
std::atomic<bool> logged_missing{false};
}

system_proxy::system_proxy(std::string working_dir) : working_dir_(std::move(working_dir)) {}

// Returns true once the journal is gone and false when it was kept for another try.
bool system_proxy::restore_from(const std::string& path) {
  auto j = proxy_journal::load(path);
  if (!j) {
    log_warn("system-proxy", "unreadable journal " + path + " removed");
    // A journal that cannot be parsed holds nothing to restore, and keeping it would bring the
    // same warning at each start.
    proxy_journal::remove(path);
    return true;
  }
  auto backend = proxy_backend::by_name(j->backend);
  if (!backend) {
    log_error("system-proxy", "journal names unknown backend " + j->backend + "; kept");
    return false;
  }
  auto current = backend->read(j->applied);
  if (!current) {
    log_error("system-proxy", "cannot read the settings of " + j->backend + "; journal kept for a later try");
    return false;
  }
  proxy_settings back;
  std::size_t left_alone = 0;
  for (const auto& [k, v] : j->applied) {
    auto it = current->find(k);
    // If the mode still holds the applied value but the user has since changed the port, the mode
    // goes back and the port stays as the user set it.
    if (it != current->end() && it->second == v) {
      auto prev = j->previous.find(k);
      back[k] = prev == j->previous.end() ? std::string() : prev->second;
    } else {
      ++left_alone;
    }
  }
  // When each setting was changed meanwhile there is nothing to write, and the journal is simply
  // removed.
  if (!back.empty() && !backend->write(back)) {
    log_error("system-proxy", "restoring the settings through " + j->backend + " failed; journal kept");
    return false;
  }
  proxy_journal::remove(path);
  log_info("system-proxy", "previous settings restored through " + j->backend + " (" + std::to_string(back.size()) +
                               " restored, " + std::to_string(left_alone) + " changed meanwhile and left alone)");
  return true;
}

void system_proxy::recover() {
  std::string path = proxy_journal::path_in(working_dir_);
  // The second test catches a journal that exists but does not load, so that restore_from() can
  // remove it.
  if (proxy_journal::load(path) || std::ifstream(path).good()) {
    log_warn("system-proxy", "found the journal of an earlier run; restoring");
    restore_from(path);
  }
}

void system_proxy::apply(std::uint16_t port) {
  std::string path = proxy_journal::path_in(working_dir_);
  auto backend = proxy_backend::detect();
  if (!backend) {
    // exchange() returns the old flag, so the warning appears once per process.
    if (!logged_missing.exchange(true))
      log_warn("system-proxy",
               "this desktop offers no known proxy setting (gsettings, kwriteconfig, networksetup); skipped");
    return;
  }
  proxy_journal j;
  j.backend = backend->name();
  j.applied = backend->desired(port);
  // The read must come before the write, since these values are what a restore puts back.
  auto previous = backend->read(j.applied);
  if (!previous) {
    log_error("system-proxy", "cannot read the current settings through " + j.backend + "; not changed");
    return;
  }
  j.previous = *previous;
  if (!j.save(path)) {
    log_error("system-proxy", "cannot write the journal " + path + "; settings not changed");
    return;
  }
  // Set before the write, so that restore() also undoes a write that failed halfway.
  active_ = true;
  if (!backend->write(j.applied))
    log_error("system-proxy", "setting the proxy through " + j.backend + " failed in part");
  else
    log_info("system-proxy", "set to 127.0.0.1:" + std::to_string(port) + " through " + j.backend);
}

void system_proxy::restore() {
  if (!active_) return;
  // On failure the object stays active, and a later call tries again.
  if (restore_from(proxy_journal::path_in(working_dir_))) active_ = false;
}

}  // namespace engine
