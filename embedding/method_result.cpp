/*
 * Builds and reads an answer kept as one variant: the factories wrap a value, an error or a bare
 * marker, and the readers probe it with get_if, so asking for the wrong kind gives a neutral
 * default instead of throwing.
 */
#include "embedding/method_result.h"

namespace embedding {

MethodResult MethodResult::success(QCborValue value) { return MethodResult(Success{std::move(value)}); }

MethodResult MethodResult::error(QString code, QString message, QCborValue details) {
  return MethodResult(Error{std::move(code), std::move(message), std::move(details)});
}

MethodResult MethodResult::notImplemented() { return MethodResult(NotImplemented{}); }

QCborValue MethodResult::value() const {
  if (const auto* s = std::get_if<Success>(&state_)) return s->value;
  return QCborValue(QCborValue::Null);
}

MethodResult::Error MethodResult::errorInfo() const {
  if (const auto* e = std::get_if<Error>(&state_)) return *e;
  return {};
}

QString MethodResult::toString() const {
  if (const auto* s = std::get_if<Success>(&state_)) {
    return QStringLiteral("MethodResult.success(value: %1)").arg(s->value.toDiagnosticNotation());
  }
  if (const auto* e = std::get_if<Error>(&state_)) {
    // Passing the three texts to a single arg() call fills them in one pass, so a "%3" inside the
    // message is not taken for a placeholder.
    return QStringLiteral("MethodResult.error(code: %1, message: %2, details: %3)")
        .arg(e->code, e->message.isNull() ? QStringLiteral("null") : e->message, e->details.toDiagnosticNotation());
  }
  return QStringLiteral("MethodResult.notImplemented()");
}

}  // namespace embedding
