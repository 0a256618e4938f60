/*
 * Collects known headers from a text's leading comment lines into the same map that singleHeader()
 * reads. Each is stored as a list of one value, which is what singleHeader() requires.
 */
#include "proxy_core/features/profile/parsing/subscription_headers.h"

#include <QRegularExpression>

#include "proxy_core/features/profile/parsing/safe_decode_base64.h"

namespace proxy_core {

const QStringList& subInfoHeaderNames() {
  static const QStringList names{QStringLiteral("profile-title"),         QStringLiteral("content-disposition"),
                                 QStringLiteral("subscription-userinfo"), QStringLiteral("profile-update-interval"),
                                 QStringLiteral("support-url"),           QStringLiteral("profile-web-page-url")};
  return names;
}

std::optional<QString> singleHeader(const SubscriptionHeaders& headers, const QString& name) {
  auto it = headers.find(name);
  if (it == headers.end() || it->second.size() != 1) return std::nullopt;
  return it->second.front();
}

SubscriptionHeaders parseHeadersFromContent(const QString& content) {
  static const QRegularExpression marker(QStringLiteral("^#|//"));
  SubscriptionHeaders out;
  const QStringList lines = safeDecodeBase64(content).split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size() && i < 10; ++i) {
    const QString& line = lines[i];
    const bool comment = line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("//"));
    // Splitting at the first colon leaves later ones in the value: "#Profile-Title: My: Plan"
    // gives key "profile-title" and value "My: Plan".
    const auto colon = line.indexOf(QLatin1Char(':'));
    if (!comment || colon < 0) continue;
    QString key = line.left(colon);
    if (auto m = marker.match(key); m.hasMatch()) key.remove(m.capturedStart(), m.capturedLength());
    key = key.trimmed().toLower();
    const QString value = line.mid(colon + 1).trimmed();
    // An empty value does not claim its key, so a later line can still supply it. Names outside
    // the known six are ignored.
    if (subInfoHeaderNames().contains(key) && !value.isEmpty() && !out.contains(key)) out[key] = QStringList{value};
  }
  return out;
}

}  // namespace proxy_core
