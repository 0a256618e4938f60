/*
 * Builds the failure's text once, at construction, and stores it in the rt::Error base, from which
 * toString reads it.
 */
#include "proxy_core/features/log/log_failure.h"

namespace proxy_core {

namespace {
QString orNull(const std::optional<QString>& s) { return s ? *s : QStringLiteral("null"); }

QString text(const LogFailure::Unexpected& u) {
  return QStringLiteral("LogFailure.unexpected(error: ") + orNull(u.error) + QStringLiteral(", stackTrace: ") +
         orNull(u.stackTrace) + QStringLiteral(")");
}
}  // namespace

// The base is initialised before case_, so text(u) still sees the strings that are then moved.
LogFailure::LogFailure(Unexpected u) : rt::Error(text(u)), case_(std::move(u)) {}

LogFailure LogFailure::unexpected(std::optional<QString> error, std::optional<QString> stackTrace) {
  return LogFailure(Unexpected{std::move(error), std::move(stackTrace)});
}

}  // namespace proxy_core
