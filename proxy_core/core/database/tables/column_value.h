#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>

namespace proxy_core {

// One column of an insert or update record: set to a value (which may be
// null for nullable columns, T = std::optional<U>) or absent.
template <class T>
class ColumnValue {
 public:
  ColumnValue() = default;
  static ColumnValue absent() { return {}; }
  static ColumnValue of(T value) {
    ColumnValue v;
    v.value_ = std::move(value);
    return v;
  }
  // Lets `companion.name = QStringLiteral("x")` read naturally.
  ColumnValue(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)

  bool present() const { return value_.has_value(); }
  // Throws when the column is not set.
  const T& value() const {
    if (!value_) throw std::logic_error("the column is not set");
    return *value_;
  }
  bool operator==(const ColumnValue&) const = default;

 private:
  std::optional<T> value_;
};

}  // namespace proxy_core
