/*
 * Reads and writes GNOME's proxy keys by running the gsettings tool once per key. Each setting is
 * named "schema key", and split() turns that name back into two arguments. Values stay in the
 * quoted form that the tool prints, so what read() returns can be compared with desired() and
 * handed to write() unchanged.
 */
#include "sysproxy/gsettings_backend.h"

#include "sysproxy/command_runner.h"

namespace engine {

namespace {

// "org.gnome.system.proxy.http port" -> schema and key.
std::pair<std::string, std::string> split(const std::string& k) {
  // Without a space, both parts are the whole text, because npos + 1 wraps to 0.
  auto sp = k.find(' ');
  return {k.substr(0, sp), k.substr(sp + 1)};
}

std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

bool gsettings_backend::available() {
  if (!command_runner::find("gsettings")) return false;
  // Reading one key also proves that the schema is installed, which finding the tool does not.
  return command_runner::run({"gsettings", "get", "org.gnome.system.proxy", "mode"}).status == 0;
}

std::optional<proxy_settings> gsettings_backend::read(const proxy_settings& keys) {
  proxy_settings out;
  for (const auto& [k, unused] : keys) {
    auto [schema, key] = split(k);
    auto r = command_runner::run({"gsettings", "get", schema, key});
    if (r.status != 0) return std::nullopt;
    out[k] = trim(r.out);
  }
  return out;
}

bool gsettings_backend::write(const proxy_settings& values) {
  bool ok = true;
  // The mode last, so that the addresses are in place when it turns on,
  // and first when turning off.
  auto mode = values.find("org.gnome.system.proxy mode");
  // Any mode but 'manual', such as 'none' or 'auto', counts as turning off and is set before the
  // addresses.
  bool mode_off = mode != values.end() && mode->second != "'manual'";
  if (mode != values.end() && mode_off)
    ok = command_runner::run({"gsettings", "set", "org.gnome.system.proxy", "mode", mode->second}).status == 0 && ok;
  for (const auto& [k, v] : values) {
    // The map sorts the mode ahead of the addresses, so the loop must leave it to the two steps
    // around it.
    if (k == "org.gnome.system.proxy mode") continue;
    auto [schema, key] = split(k);
    ok = command_runner::run({"gsettings", "set", schema, key, v}).status == 0 && ok;
  }
  if (mode != values.end() && !mode_off)
    ok = command_runner::run({"gsettings", "set", "org.gnome.system.proxy", "mode", mode->second}).status == 0 && ok;
  return ok;
}

proxy_settings gsettings_backend::desired(std::uint16_t port) {
  std::string p = std::to_string(port);
  return {{"org.gnome.system.proxy mode", "'manual'"}, {"org.gnome.system.proxy.http host", "'127.0.0.1'"},
          {"org.gnome.system.proxy.http port", p},     {"org.gnome.system.proxy.https host", "'127.0.0.1'"},
          {"org.gnome.system.proxy.https port", p},    {"org.gnome.system.proxy.socks host", "'127.0.0.1'"},
          {"org.gnome.system.proxy.socks port", p}};
}

}  // namespace engine
