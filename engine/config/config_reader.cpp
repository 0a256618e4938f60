/*
 * Reads typed members of one JSON object and throws config_error, with the member's full path,
 * when a value has the wrong kind. Most readers treat a JSON null like an absent member. The
 * reader keeps a reference to the object, so the document must outlive it.
 */
#include "config/config_reader.h"

namespace engine {

config_reader::config_reader(const json_value& v, std::string path) : v_(v), path_(std::move(path)) {
  if (!v_.is_object()) throw config_error((path_.empty() ? std::string("document") : path_) + ": must be an object");
}

void config_reader::fail(const std::string& key, const std::string& why) const {
  // For path "outbounds[2]" and key "server" the text begins "outbounds[2].server: ".
  throw config_error(member_path(key) + ": " + why);
}

std::string config_reader::text(const char* key, bool required) const {
  const json_value* m = v_.find(key);
  if (!m || m->is_null()) {
    if (required) fail(key, "missing");
    return {};
  }
  if (!m->is_string()) fail(key, std::string("must be a string, not ") + json_value::kind_name(m->type()));
  // An optional text may be empty, so callers cannot tell "" from an absent member by the result.
  if (required && m->as_string().empty()) fail(key, "must not be empty");
  return m->as_string();
}

bool config_reader::flag(const char* key, bool fallback) const {
  const json_value* m = v_.find(key);
  if (!m || m->is_null()) return fallback;
  if (!m->is_bool()) fail(key, std::string("must be a boolean, not ") + json_value::kind_name(m->type()));
  return m->as_bool();
}

std::int64_t config_reader::integer(const char* key, std::int64_t fallback, bool required) const {
  const json_value* m = v_.find(key);
  if (!m || m->is_null()) {
    if (required) fail(key, "missing");
    return fallback;
  }
  // Kind and wholeness are tested together, so a string and a fractional number get the same
  // message.
  if (!m->is_integer()) fail(key, "must be a whole number");
  return m->as_int();
}

std::uint16_t config_reader::port(const char* key, bool required) const {
  std::int64_t p = integer(key, 0, required);
  // An absent optional port leaves here as 0, ahead of the range check that refuses 0.
  if (!v_.find(key)) return 0;
  if (p < 1 || p > 65535) fail(key, std::to_string(p) + " is not a port (1 to 65535)");
  return static_cast<std::uint16_t>(p);
}

std::vector<std::string> config_reader::texts(const char* key, bool required) const {
  const json_value* m = v_.find(key);
  std::vector<std::string> out;
  if (!m || m->is_null()) {
    if (required) fail(key, "missing");
    return out;
  }
  // A lone string counts as a list of one: "a" reads like ["a"].
  if (m->is_string()) {
    out.push_back(m->as_string());
    return out;
  }
  if (!m->is_array()) fail(key, "must be a string or an array of strings");
  const auto& a = m->as_array();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a[i].is_string()) fail(std::string(key) + "[" + std::to_string(i) + "]", "must be a string");
    out.push_back(a[i].as_string());
  }
  // An empty array passes even when required; a caller that needs an entry must check for it.
  return out;
}

const json_value* config_reader::object(const char* key) const {
  const json_value* m = v_.find(key);
  if (!m || m->is_null()) return nullptr;
  if (!m->is_object()) fail(key, std::string("must be an object, not ") + json_value::kind_name(m->type()));
  return m;
}

const json_value::array_t* config_reader::array(const char* key) const {
  const json_value* m = v_.find(key);
  if (!m || m->is_null()) return nullptr;
  if (!m->is_array()) fail(key, std::string("must be an array, not ") + json_value::kind_name(m->type()));
  // Points into the document, so it is valid as long as the document is unchanged.
  return &m->as_array();
}

}  // namespace engine
