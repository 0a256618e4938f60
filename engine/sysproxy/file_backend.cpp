/*
 * Keeps the settings as string members of one JSON object, parsing the whole file afresh on each
 * call and writing the merged object back, so that unrelated members survive.
 */
#include "sysproxy/file_backend.h"

#include <fstream>
#include <sstream>

#include "base/json_value.h"
#include "sysproxy/proxy_journal.h"

namespace engine {

namespace {

std::optional<json_value> load(const std::string& path) {
  std::ifstream in(path);
  // A file that does not open counts as an empty object, so a first write can create it. Text that
  // is damaged or no object gives nullopt instead, and write() then leaves the file untouched.
  if (!in) return json_value::make_object();
  std::ostringstream ss;
  ss << in.rdbuf();
  try {
    json_value v = json_value::parse(ss.str());
    if (v.is_object()) return v;
  } catch (const json_error&) {
  }
  return std::nullopt;
}

}  // namespace

std::optional<proxy_settings> file_backend::read(const proxy_settings& keys) {
  auto doc = load(path_);
  if (!doc) return std::nullopt;
  proxy_settings out;
  for (const auto& [k, unused] : keys) {
    const json_value* v = doc->find(k);
    out[k] = v && v->is_string() ? v->as_string() : std::string();
  }
  return out;
}

bool file_backend::write(const proxy_settings& values) {
  auto doc = load(path_);
  if (!doc) return false;
  for (const auto& [k, v] : values) doc->set(k, v);
  return proxy_journal::write_synced(path_, doc->dump(2));
}

proxy_settings file_backend::desired(std::uint16_t port) {
  std::string addr = "127.0.0.1:" + std::to_string(port);
  return {{"mode", "manual"}, {"http", addr}, {"https", addr}, {"socks", addr}};
}

}  // namespace engine
