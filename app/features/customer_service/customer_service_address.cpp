/*
 * Builds the customer service URL with the user's uid in its query. The existing parameters are
 * decoded into an ordered list, uid is replaced or appended, and the whole query is encoded again.
 */
#include "app/features/customer_service/customer_service_address.h"

#include <utility>
#include <vector>

namespace app {

namespace {

// application/x-www-form-urlencoded, as browsers write it.
QString formEncode(const QString& text) {
  QString out;
  for (const char byte : text.toUtf8()) {
    // Bytes from 0x80 up may be negative as plain char; unsigned, the three UTF-8 bytes of 青
    // become %E9%9D%92.
    const auto c = static_cast<unsigned char>(byte);
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*' ||
                       c == '-' || c == '.' || c == '_';
    if (plain)
      out += QLatin1Char(static_cast<char>(c));
    else if (c == ' ')
      out += QLatin1Char('+');
    else
      out += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

QString formDecode(QString text) {
  // Plus signs go first, so that an encoded %2B survives: "a+b%2Bc" becomes "a b+c".
  text.replace(QLatin1Char('+'), QLatin1Char(' '));
  return QUrl::fromPercentEncoding(text.toUtf8());
}

}  // namespace

std::optional<QUrl> customerServiceAddress(const QString& address, const QString& uid) {
  QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.isRelative()) return std::nullopt;
  if (uid.isEmpty()) return url;

  std::vector<std::pair<QString, QString>> params;
  // Split while still encoded, so that a %26 inside a value is not taken for a separator.
  const QString query = url.query(QUrl::FullyEncoded);
  for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
    // Only the first equals sign divides: "a=b=c" has the value "b=c", and a bare "a" gets an
    // empty value.
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    const QString name = formDecode(eq < 0 ? pair : pair.left(eq));
    const QString value = eq < 0 ? QString() : formDecode(pair.mid(eq + 1));
    // A repeated name keeps its first place and takes the last value: a=1&b=2&a=3 becomes a=3&b=2.
    auto it = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
    if (it == params.end())
      params.emplace_back(name, value);
    else
      it->second = value;
  }
  auto it = std::find_if(params.begin(), params.end(), [](const auto& p) { return p.first == QLatin1String("uid"); });
  if (it == params.end())
    params.emplace_back(QStringLiteral("uid"), uid);
  else
    it->second = uid;

  QStringList encoded;
  for (const auto& [name, value] : params) encoded << formEncode(name) + QLatin1Char('=') + formEncode(value);
  url.setQuery(encoded.join(QLatin1Char('&')), QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  return url;
}

}  // namespace app
