/*
 * Splits a URI into its raw parts with one regular expression and decodes query and fragment only
 * on request. Because splitting comes first, an escaped "&" or "=" cannot break up a parameter.
 */
#include "proxy_core/features/profile/parsing/uri_parts.h"

#include <QRegularExpression>
#include <QUrl>

namespace proxy_core {

namespace {

bool validEscapes(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('%')) continue;
    // Two characters must follow the "%": in "a%4" the sign is at 1 and 1 + 2 reaches the size 3,
    // so it is refused.
    if (i + 2 >= text.size()) return false;
    auto hex = [](QChar c) {
      return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    };
    if (!hex(text[i + 1]) || !hex(text[i + 2])) return false;
  }
  return true;
}

QString decodeComponent(QString text, bool plusIsBlank) {
  // Must precede the decoding, or the plus from "%2B" would become a blank too.
  if (plusIsBlank) text.replace(QLatin1Char('+'), QLatin1Char(' '));
  return QUrl::fromPercentEncoding(text.toUtf8());
}

}  // namespace

std::optional<UriParts> UriParts::parse(const QString& text) {
  static const QRegularExpression re(
      QStringLiteral(R"(^(?:([^:/?#]+):)?(?://([^/?#]*))?([^?#]*)(?:\?([^#]*))?(?:#(.*))?$)"),
      QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression schemeRe(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  UriParts p;
  p.scheme = m.captured(1);
  if (!p.scheme.isEmpty() && !schemeRe.match(p.scheme).hasMatch()) return std::nullopt;
  if (m.capturedStart(2) >= 0) p.authority = m.captured(2);
  p.path = m.captured(3);
  if (m.capturedStart(4) >= 0) p.query = m.captured(4);
  if (m.capturedStart(5) >= 0) p.fragment = m.captured(5);
  if (!validEscapes(text)) return std::nullopt;
  return p;
}

std::map<QString, QString> UriParts::queryParameters() const {
  std::map<QString, QString> out;
  if (!query) return out;
  for (const auto& pair : query->split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
    // Only the first "=" divides: "a=b=c" gives key "a" and value "b=c", and "a" alone gives an
    // empty value.
    const auto eq = pair.indexOf(QLatin1Char('='));
    const QString key = decodeComponent(eq < 0 ? pair : pair.left(eq), true);
    const QString value = eq < 0 ? QString() : decodeComponent(pair.mid(eq + 1), true);
    out[key] = value;
  }
  return out;
}

std::optional<QString> UriParts::decodedFragment() const {
  if (!fragment) return std::nullopt;
  // A plus sign in a fragment stays a plus.
  return decodeComponent(*fragment, false);
}

}  // namespace proxy_core
