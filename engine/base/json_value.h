// A small ordered JSON document model with a strict parser and a writer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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
  json_value(bool b) : kind_(kind::boolean), bool_(b) {}
  json_value(int v) : json_value(static_cast<std::int64_t>(v)) {}
  json_value(std::int64_t v) : kind_(kind::number), num_(static_cast<double>(v)), int_(v), integral_(true) {}
  json_value(double v);
  json_value(const char* s) : kind_(kind::string), str_(s) {}
  json_value(std::string s) : kind_(kind::string), str_(std::move(s)) {}
  json_value(std::string_view s) : kind_(kind::string), str_(s) {}
  json_value(array_t a) : kind_(kind::array), arr_(std::move(a)) {}
  json_value(object_t o) : kind_(kind::object), obj_(std::move(o)) {}

  static json_value make_array() { return json_value(array_t{}); }
  static json_value make_object() { return json_value(object_t{}); }

  // Throws json_error whose text names line and column.
  static json_value parse(std::string_view text);

  // Compact when indent < 0, otherwise pretty-printed with that many spaces.
  std::string dump(int indent = -1) const;

  kind type() const { return kind_; }
  bool is_null() const { return kind_ == kind::null; }
  bool is_bool() const { return kind_ == kind::boolean; }
  bool is_number() const { return kind_ == kind::number; }
  bool is_integer() const { return kind_ == kind::number && integral_; }
  bool is_string() const { return kind_ == kind::string; }
  bool is_array() const { return kind_ == kind::array; }
  bool is_object() const { return kind_ == kind::object; }

  bool as_bool() const { return bool_; }
  double as_number() const { return num_; }
  std::int64_t as_int() const { return integral_ ? int_ : static_cast<std::int64_t>(num_); }
  const std::string& as_string() const { return str_; }
  const array_t& as_array() const { return arr_; }
  array_t& as_array() { return arr_; }
  const object_t& as_object() const { return obj_; }
  object_t& as_object() { return obj_; }

  // Object member lookup; nullptr when absent or not an object.
  const json_value* find(std::string_view key) const;
  // Sets or replaces a member (object only).
  void set(std::string key, json_value v);
  void push_back(json_value v) { arr_.push_back(std::move(v)); }

  static const char* kind_name(kind k);

 private:
  void dump_to(std::string& out, int indent, int depth) const;

  kind kind_ = kind::null;
  bool bool_ = false;
  double num_ = 0;
  std::int64_t int_ = 0;
  bool integral_ = false;
  std::string str_;
  array_t arr_;
  object_t obj_;
};

void append_json_string(std::string& out, std::string_view s);

}  // namespace engine
