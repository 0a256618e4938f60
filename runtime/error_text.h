#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace rt {

// An exception that carries a display text (and may wrap any payload type
// of a failure through its text form).
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// The text of any exception: what() for standard ones, "unknown error" else.
QString describeError(const std::exception_ptr& error);

}  // namespace rt
