#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace rt {

// Base of a closed union of case structs: built from any case, compared by
// case and fields. The derived class adds its factories and text form.
template <class... Cases>
class ClosedUnion {
 public:
  using Case = std::variant<Cases...>;

  template <class C>
    requires std::is_constructible_v<Case, C>
  ClosedUnion(C c) : case_(std::move(c)) {}  // NOLINT(google-explicit-constructor)

  const Case& value() const { return case_; }
  template <class C>
  bool is() const {
    return std::holds_alternative<C>(case_);
  }
  template <class C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }
  bool operator==(const ClosedUnion&) const = default;

 private:
  Case case_;
};

}  // namespace rt
