/*
 * Gives each ProxyFailure alternative its text by visiting the union with Printer, so a new
 * alternative without an overload there does not compile. Absent details print as null, the same
 * as a text "null".
 */
#include "proxy_core/features/proxy/model/proxy_failure.h"

namespace proxy_core {

namespace {
QString orNull(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }

struct Printer {
  QString operator()(const ProxyUnexpectedFailure& f) const {
    return QStringLiteral("ProxyFailure.unexpected(error: ") + orNull(f.error) + QStringLiteral(", stackTrace: ") +
           orNull(f.stackTrace) + QStringLiteral(")");
  }
  QString operator()(const ServiceNotRunning&) const { return QStringLiteral("ProxyFailure.serviceNotRunning()"); }
};
}  // namespace

QString ProxyFailure::toString() const { return std::visit(Printer{}, value()); }

}  // namespace proxy_core
