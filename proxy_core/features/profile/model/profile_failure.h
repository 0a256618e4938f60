#pragma once

#include <QString>
#include <QVariant>
#include <exception>
#include <optional>
#include <variant>

#include "runtime/error_text.h"

namespace proxy_core {

// The failure of every profile operation.
class ProfileFailure {
 public:
  // Anything that a profile operation caught; `error` is the thrown value's
  // text (or a list or map, compared element by element).
  struct Unexpected {
    QVariant error;
    std::optional<QString> stackTrace;
    bool operator==(const Unexpected&) const = default;
  };
  // The engine refused the configuration with `message`.
  struct InvalidConfig {
    std::optional<QString> message;
    bool operator==(const InvalidConfig&) const = default;
  };

  static ProfileFailure unexpected(QVariant error = {}, std::optional<QString> stackTrace = std::nullopt) {
    return ProfileFailure(Unexpected{std::move(error), std::move(stackTrace)});
  }
  static ProfileFailure unexpected(const std::exception_ptr& error, std::optional<QString> stackTrace = std::nullopt);
  static ProfileFailure invalidConfig(std::optional<QString> message = std::nullopt) {
    return ProfileFailure(InvalidConfig{std::move(message)});
  }

  bool isUnexpected() const { return std::holds_alternative<Unexpected>(value_); }
  bool isInvalidConfig() const { return std::holds_alternative<InvalidConfig>(value_); }
  const Unexpected* asUnexpected() const { return std::get_if<Unexpected>(&value_); }
  const InvalidConfig* asInvalidConfig() const { return std::get_if<InvalidConfig>(&value_); }

  bool operator==(const ProfileFailure&) const = default;
  QString toString() const;

 private:
  explicit ProfileFailure(std::variant<Unexpected, InvalidConfig> v) : value_(std::move(v)) {}
  std::variant<Unexpected, InvalidConfig> value_;
};

std::size_t qHash(const ProfileFailure& f, std::size_t seed = 0);

// Carries a ProfileFailure through an error state; its text is the failure's.
class ProfileFailureError : public rt::Error {
 public:
  explicit ProfileFailureError(ProfileFailure failure) : rt::Error(failure.toString()), failure_(std::move(failure)) {}
  const ProfileFailure& failure() const { return failure_; }

 private:
  ProfileFailure failure_;
};

}  // namespace proxy_core
