#pragma once

#include <QCborValue>
#include <QString>
#include <variant>

namespace embedding {

// The answer to a method call: a value, an error, or "not implemented" (the
// receiver has no handler or does not know the method).
class MethodResult {
 public:
  struct Success {
    QCborValue value{QCborValue::Null};
    bool operator==(const Success&) const = default;
  };
  struct Error {
    QString code;
    QString message;
    QCborValue details{QCborValue::Null};
    bool operator==(const Error&) const = default;
  };
  struct NotImplemented {
    bool operator==(const NotImplemented&) const = default;
  };

  static MethodResult success(QCborValue value = QCborValue(QCborValue::Null));
  static MethodResult error(QString code, QString message = {}, QCborValue details = QCborValue(QCborValue::Null));
  static MethodResult notImplemented();

  bool isSuccess() const { return std::holds_alternative<Success>(state_); }
  bool isError() const { return std::holds_alternative<Error>(state_); }
  bool isNotImplemented() const { return std::holds_alternative<NotImplemented>(state_); }

  // The success value; null for the other kinds.
  QCborValue value() const;
  // The error; an empty error for the other kinds.
  Error errorInfo() const;
  const std::variant<Success, Error, NotImplemented>& state() const { return state_; }

  // "MethodResult.success(value: …)", "MethodResult.error(code: …, message: …,
  // details: …)" or "MethodResult.notImplemented()".
  QString toString() const;

  bool operator==(const MethodResult&) const = default;

 private:
  explicit MethodResult(std::variant<Success, Error, NotImplemented> state) : state_(std::move(state)) {}
  std::variant<Success, Error, NotImplemented> state_;
};

// Error codes that the channel layer itself answers with.
namespace method_errors {
// A payload that does not decode (a call or a reply).
inline constexpr const char* kMalformedMessage = "malformed-message";
// A value the standard codec does not carry.
inline constexpr const char* kUnsupportedValue = "unsupported-value";
// A handler that threw instead of answering.
inline constexpr const char* kHandlerFailed = "handler-failed";
// The channel has no messenger.
inline constexpr const char* kNoMessenger = "no-messenger";
}  // namespace method_errors

}  // namespace embedding
