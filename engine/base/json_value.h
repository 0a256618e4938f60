// A small ordered JSON document model with a strict parser and a writer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class json_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class json_value {
 public:
  enum class kind { null, boolean, number, string, array, object };
  using array_t = std::vector<json_value>;
  using member_t = std::pair<std::string, json_value>;
  using object_t = std::vector<member_t>;

  json_value() = default;
  json_value(std::nullptr_t) {}
  json_value(bool b) : v_(b) {}
  json_value(int v) : json_value(static_cast<std::int64_t>(v)) {}
  json_value(std::int64_t v) : v_(number{static_cast<double>(v), v, true}) {}
  json_value(double v);
  json_value(const char* s) : v_(std::string(s)) {}
  json_value(std::string s) : v_(std::move(s)) {}
  json_value(std::string_view s) : v_(std::string(s)) {}
  json_value(array_t a) : v_(std::move(a)) {}
  json_value(object_t o) : v_(std::move(o)) {}

  static json_value make_array() { return json_value(array_t{}); }
  static json_value make_object() { return json_value(object_t{}); }

  // Throws json_error whose text names the member path, line and column.
  static json_value parse(std::string_view text);

  // Compact when indent < 0, otherwise pretty-printed with that many spaces.
  std::string dump(int indent = -1) const;

  kind type() const { return static_cast<kind>(v_.index()); }
  bool is_null() const { return type() == kind::null; }
  bool is_bool() const { return type() == kind::boolean; }
  bool is_number() const { return type() == kind::number; }
  bool is_integer() const { return is_number() && std::get<number>(v_).integral; }
  bool is_string() const { return type() == kind::string; }
  bool is_array() const { return type() == kind::array; }
  bool is_object() const { return type() == kind::object; }

  // Of another kind: false, 0 or empty.
  bool as_bool() const { return is_bool() && std::get<bool>(v_); }
  double as_number() const { return is_number() ? std::get<number>(v_).d : 0; }
  std::int64_t as_int() const;
  const std::string& as_string() const;
  const array_t& as_array() const;
  const object_t& as_object() const;
  // Of another kind: becomes an empty array or object first.
  array_t& as_array();
  object_t& as_object();

  // Object member lookup; nullptr when absent or not an object.
  const json_value* find(std::string_view key) const;
  // Sets or replaces a member (object only).
  void set(std::string key, json_value v);
  void push_back(json_value v) { as_array().push_back(std::move(v)); }

  static const char* kind_name(kind k);

 private:
  struct number {
    double d = 0;
    std::int64_t i = 0;
    bool integral = false;
  };

  void dump_to(std::string& out, int indent, int depth) const;

  // In the order of kind.
  std::variant<std::nullptr_t, bool, number, std::string, array_t, object_t> v_;
};

void append_json_string(std::string& out, std::string_view s);

}  // namespace engine
