#pragma once

#include <QString>
#include <optional>

#include "runtime/error_text.h"

namespace proxy_core {

// Why a download failed, with the HTTP status when a response arrived.
class HttpError : public rt::Error {
 public:
  enum class Kind { badResponse, connectionError, timeout, cancelled, format, other };

  HttpError(Kind kind, const QString& message, std::optional<int> statusCode = std::nullopt)
      : rt::Error(message), kind_(kind), statusCode_(statusCode) {}

  Kind kind() const { return kind_; }
  std::optional<int> statusCode() const { return statusCode_; }

 private:
  Kind kind_;
  std::optional<int> statusCode_;
};

}  // namespace proxy_core
