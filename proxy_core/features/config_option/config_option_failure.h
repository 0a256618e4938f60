/*
 * Carries the reason for a failed option fetch as a value that can be compared and printed.
 * Instances are made through unexpected(), which wraps the details in a variant with a single
 * alternative.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>

namespace proxy_core {

// Why the option record could not be obtained. One case: unexpected.
class ConfigOptionFailure {
 public:
  struct Unexpected {
    // An absent text differs from an empty one: toString() prints null only for the absent one,
    // and the two compare unequal.
    std::optional<QString> error;
    std::optional<QString> stackTrace;
    bool operator==(const Unexpected&) const = default;
  };

  static ConfigOptionFailure unexpected(std::optional<QString> error = std::nullopt,
                                        std::optional<QString> stackTrace = std::nullopt) {
    return ConfigOptionFailure(Unexpected{std::move(error), std::move(stackTrace)});
  }

  const std::variant<Unexpected>& value() const { return value_; }
  bool isUnexpected() const { return std::holds_alternative<Unexpected>(value_); }

  // "ConfigOptionFailure.unexpected(error: ..., stackTrace: ...)"
  QString toString() const;
  bool operator==(const ConfigOptionFailure&) const = default;

 private:
  // Private, so that outside code has to name the case it creates.
  explicit ConfigOptionFailure(std::variant<Unexpected> value) : value_(std::move(value)) {}
  std::variant<Unexpected> value_;
};

}  // namespace proxy_core
