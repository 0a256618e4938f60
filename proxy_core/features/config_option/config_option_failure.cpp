/*
 * Formats a failure as text, writing null for an absent part: unexpected() without arguments gives
 * "ConfigOptionFailure.unexpected(error: null, stackTrace: null)".
 */
#include "proxy_core/features/config_option/config_option_failure.h"

namespace proxy_core {

QString ConfigOptionFailure::toString() const {
  const auto& u = std::get<Unexpected>(value_);
  const QString null = QStringLiteral("null");
  return QStringLiteral("ConfigOptionFailure.unexpected(error: %1, stackTrace: %2)")
      .arg(u.error.value_or(null), u.stackTrace.value_or(null));
}

}  // namespace proxy_core
