// Typed access to a member of a JSON object, with the member's path in the
// error texts ("outbounds[2].server_port: must be a number").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json_value.h"

namespace engine {

class config_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class config_reader {
 public:
  config_reader(const json_value& v, std::string path);

  const std::string& path() const { return path_; }
  std::string member_path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  const json_value* get(const char* key) const { return v_.find(key); }

  std::string text(const char* key, bool required = false) const;
  bool flag(const char* key, bool fallback) const;
  std::int64_t integer(const char* key, std::int64_t fallback, bool required = false) const;
  std::uint16_t port(const char* key, bool required) const;
  std::vector<std::string> texts(const char* key, bool required = false) const;
  const json_value* object(const char* key) const;
  const json_value::array_t* array(const char* key) const;

  [[noreturn]] void fail(const std::string& key, const std::string& why) const;

 private:
  const json_value& v_;
  std::string path_;
};

}  // namespace engine
