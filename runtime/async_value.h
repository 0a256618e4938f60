#pragma once

#include <QString>
#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "runtime/error_text.h"

namespace rt {

// State of an asynchronous provider: loading (keeping the previous value, if
// any), data, or error (also keeping the previous value).
template <class T>
class AsyncValue {
 public:
  enum class Kind { Loading, Data, Error };

  AsyncValue() = default;  // loading
  static AsyncValue loading(std::optional<T> previous = std::nullopt) {
    AsyncValue v;
    v.value_ = std::move(previous);
    return v;
  }
  static AsyncValue data(T value) {
    AsyncValue v;
    v.kind_ = Kind::Data;
    v.value_ = std::move(value);
    return v;
  }
  static AsyncValue error(const std::exception_ptr& error, std::optional<T> previous = std::nullopt) {
    AsyncValue v;
    v.kind_ = Kind::Error;
    v.error_ = error;
    v.value_ = std::move(previous);
    return v;
  }

  Kind kind() const { return kind_; }
  bool isLoading() const { return kind_ == Kind::Loading; }
  bool hasData() const { return kind_ == Kind::Data; }
  bool hasError() const { return kind_ == Kind::Error; }
  bool hasValue() const { return value_.has_value(); }

  // The value when there is one (data, or the value kept while loading or
  // after an error); nullptr otherwise.
  const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }
  // The data; rethrows the error; throws when still loading without a value.
  const T& requireValue() const {
    if (kind_ == Kind::Error) std::rethrow_exception(error_);
    if (!value_) throw std::logic_error("AsyncValue is loading");
    return *value_;
  }
  std::exception_ptr error() const { return error_; }
  QString errorText() const { return error_ ? describeError(error_) : QString(); }

  // Loading keeps the last value the notifier had.
  AsyncValue asLoading() const { return loading(value_); }

  bool operator==(const AsyncValue& o) const
    requires std::equality_comparable<T>
  {
    return kind_ == o.kind_ && value_ == o.value_ && error_ == o.error_;
  }

 private:
  Kind kind_ = Kind::Loading;
  std::optional<T> value_;
  std::exception_ptr error_;
};

}  // namespace rt
