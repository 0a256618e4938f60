/*
 * Reads and writes KDE's proxy keys in kioslaverc by running the kreadconfig and kwriteconfig
 * tools once per key. Both directions look up the tool's versioned name first and give up when
 * there is none. After a write, a D-Bus signal tells running programs to reload.
 */
#include "sysproxy/kde_backend.h"

#include <cstdlib>

#include "sysproxy/command_runner.h"

namespace engine {

// Tries the newer suffix first: "kwriteconfig" gives "kwriteconfig6" if that is on PATH, then
// "kwriteconfig5", else an empty string that callers must check.
std::string kde_backend::tool(const char* base) {
  for (const char* v : {"6", "5"}) {
    std::string t = std::string(base) + v;
    if (command_runner::find(t)) return t;
  }
  return {};
}

bool kde_backend::available() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  return desktop && std::string(desktop).find("KDE") != std::string::npos && !tool("kwriteconfig").empty() &&
         !tool("kreadconfig").empty();
}

std::optional<proxy_settings> kde_backend::read(const proxy_settings& keys) {
  std::string t = tool("kreadconfig");
  if (t.empty()) return std::nullopt;
  proxy_settings out;
  for (const auto& [k, unused] : keys) {
    auto r = command_runner::run({t, "--file", "kioslaverc", "--group", "Proxy Settings", "--key", k});
    // One failed key fails the whole read, so a caller does not mistake a partial set for the full
    // settings.
    if (r.status != 0) return std::nullopt;
    std::string v = r.out;
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
    out[k] = v;
  }
  return out;
}

bool kde_backend::write(const proxy_settings& values) {
  std::string t = tool("kwriteconfig");
  if (t.empty()) return false;
  bool ok = true;
  for (const auto& [k, v] : values) {
    std::vector<std::string> argv = {t, "--file", "kioslaverc", "--group", "Proxy Settings", "--key", k};
    // An empty value stands for an absent key, so restoring it deletes the entry instead of
    // storing an empty one.
    if (v.empty())
      argv.push_back("--delete");
    else
      argv.push_back(v);
    ok = command_runner::run(argv).status == 0 && ok;
  }
  // The signal goes out after all keys are written, and its own failure does not change the
  // result.
  command_runner::run(
      {"dbus-send", "--type=signal", "/KIO/Scheduler", "org.kde.KIO.Scheduler.reparseSlaveConfiguration", "string:"});
  return ok;
}

proxy_settings kde_backend::desired(std::uint16_t port) {
  std::string p = std::to_string(port);
  return {{"ProxyType", "1"},
          {"httpProxy", "http://127.0.0.1 " + p},
          {"httpsProxy", "http://127.0.0.1 " + p},
          {"socksProxy", "socks://127.0.0.1 " + p}};
}

}  // namespace engine
