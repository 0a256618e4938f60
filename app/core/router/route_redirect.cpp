/*
 * Decides where a navigation really ends up. resolveRedirects applies the rule in redirectTarget
 * again and again, with freshly read flags, until a location stays or the limit is passed.
 */
#include "app/core/router/route_redirect.h"

#include <QStringList>

namespace app {

std::optional<QString> redirectTarget(const RedirectFlags& flags, const QString& location) {
  const QString onboarding = QStringLiteral("/onboarding");
  const QString login = QStringLiteral("/login");
  if (!flags.onboarded && location != onboarding) return onboarding;
  if (!flags.signedIn) {
    // With onboarded false, only "/onboarding" itself gets this far, and it stays. The comparison
    // covers the whole text, so a signed-out "/login?x=1" is sent to "/login".
    if (flags.onboarded && location != login && location != QLatin1String("/register") &&
        location != QLatin1String("/forgot-password")) {
      return login;
    }
    return std::nullopt;
  }
  if (location == login || location == QLatin1String("/register") || location == onboarding) {
    return QStringLiteral("/home");
  }
  return std::nullopt;
}

rt::Task<std::expected<QString, QString>> resolveRedirects(QString location, FlagsReader readFlags) {
  QStringList chain{location};
  for (int redirects = 0;; ++redirects) {
    const RedirectFlags flags = co_await readFlags();
    const std::optional<QString> next = redirectTarget(flags, location);
    if (!next || *next == location) co_return location;
    // Five redirects are followed; a sixth fails, and the chain then lists seven locations, the
    // first one included.
    if (redirects == kRedirectLimit) {
      chain.append(*next);
      co_return std::unexpected(QStringLiteral("too many redirects: %1").arg(chain.join(QStringLiteral(" => "))));
    }
    location = *next;
    chain.append(location);
  }
}

}  // namespace app
