#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "runtime/error_text.h"

namespace proxy_core {

// Why preparing the log files failed. One case: unexpected. It is also the
// exception that logRepositoryProvider fails with.
class LogFailure : public rt::Error {
 public:
  struct Unexpected {
    std::optional<QString> error;
    std::optional<QString> stackTrace;
    bool operator==(const Unexpected&) const = default;
  };

  static LogFailure unexpected(std::optional<QString> error = std::nullopt,
                               std::optional<QString> stackTrace = std::nullopt);

  const std::variant<Unexpected>& value() const { return case_; }
  bool operator==(const LogFailure& other) const { return case_ == other.case_; }
  // "LogFailure.unexpected(error: ..., stackTrace: ...)"
  QString toString() const { return message(); }

 private:
  explicit LogFailure(Unexpected u);
  std::variant<Unexpected> case_;
};

}  // namespace proxy_core
