/*
 * Builds the about page's version text and turns configured addresses into ones that may be
 * opened, giving none where a check fails.
 */
#include "app/features/about/about_links.h"

#include "app/features/common/web_address.h"

namespace app {

QString aboutVersionText(const QString& version, const QString& buildNumber) {
  return QStringLiteral("V") + version + QStringLiteral(" (") + buildNumber + QLatin1Char(')');
}

std::optional<QUrl> officialSiteUrl(const QString& address) {
  QString text = address.trimmed();
  if (text.isEmpty()) return std::nullopt;
  // A bare host gets its scheme before the gate sees it, since the gate judges the whole text that
  // will be opened.
  if (!text.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) text.prepend(QStringLiteral("https://"));
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || !isAllowedWebAddress(text)) return std::nullopt;
  return url;
}

std::optional<QString> legalPageAddress(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty() || !isAllowedWebAddress(text)) return std::nullopt;
  return text;
}

}  // namespace app
