/*
 * Renders a ConnectionFailure as one line of text by visiting the case it holds. The same text
 * becomes what() of ConnectionFailureError and appears in the status texts, so a wording changed
 * here changes there too.
 */
#include "proxy_core/features/connection/model/connection_failure.h"

namespace proxy_core {

namespace {
// An absent value and the literal text "null" print alike.
QString orNull(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }

// One overload for each case of the union: std::visit does not compile when one is missing.
// InvalidConfig with message "x" gives "ConnectionFailure.invalidConfig(message: x)".
struct Printer {
  QString operator()(const UnexpectedConnectionFailure& f) const {
    return QStringLiteral("ConnectionFailure.unexpected(error: ") + orNull(f.error) + QStringLiteral(", stackTrace: ") +
           orNull(f.stackTrace) + QStringLiteral(")");
  }
  QString operator()(const MissingVpnPermission& f) const {
    return QStringLiteral("ConnectionFailure.missingVpnPermission(message: ") + orNull(f.message) + QStringLiteral(")");
  }
  QString operator()(const MissingNotificationPermission& f) const {
    return QStringLiteral("ConnectionFailure.missingNotificationPermission(message: ") + orNull(f.message) +
           QStringLiteral(")");
  }
  QString operator()(const MissingPrivilege&) const { return QStringLiteral("ConnectionFailure.missingPrivilege()"); }
  QString operator()(const InvalidConfigOption& f) const {
    return QStringLiteral("ConnectionFailure.invalidConfigOption(message: ") + orNull(f.message) + QStringLiteral(")");
  }
  QString operator()(const InvalidConfig& f) const {
    return QStringLiteral("ConnectionFailure.invalidConfig(message: ") + orNull(f.message) + QStringLiteral(")");
  }
};
}  // namespace

QString ConnectionFailure::toString() const { return std::visit(Printer{}, value()); }

}  // namespace proxy_core
