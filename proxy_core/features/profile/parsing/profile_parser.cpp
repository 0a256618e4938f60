/*
 * Turns an address and its headers into a new, inactive remote profile with a fresh id and the
 * current time. Headers are read through singleHeader(), so a repeated one counts as absent. The
 * name comes from the first source that has one, the refresh interval and traffic figures from
 * their own headers. A value that cannot be read either counts as absent or throws, depending on
 * the header, and a throw abandons the whole profile.
 */
#include "proxy_core/features/profile/parsing/profile_parser.h"

#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <limits>
#include <map>

#include "proxy_core/features/profile/parsing/safe_decode_base64.h"
#include "proxy_core/features/profile/parsing/uri_parts.h"
#include "proxy_core/utils/validators.h"
#include "runtime/checked_numbers.h"
#include "runtime/date_time_range.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace {

// A whole number, else a decimal truncated towards zero; none when the text
// is no finite number. A finite number beyond 64 bits is refused instead of
// being squeezed into one.
std::optional<std::int64_t> readNumber(const QString& text) {
  bool ok = false;
  // Whole numbers are read first because a double is exact only up to 2^53: 9007199254740993 would
  // come back as 9007199254740992.
  const qlonglong whole = text.toLongLong(&ok, 10);
  if (ok) return whole;
  const double real = text.toDouble(&ok);
  if (!ok || !std::isfinite(real)) return std::nullopt;
  // "12.7" gives 12, "-1.9" gives -1 and "1e3" gives 1000, while "1e30" does not fit and throws.
  if (auto n = rt::checked::truncateToInt64(real)) return n;
  throw rt::Error(QStringLiteral("number out of range: %1").arg(text));
}

std::optional<QString> nameFromTitle(const QString& value) {
  if (value.startsWith(QLatin1String("base64:"))) {
    // Skips the 7 characters of "base64:". Bad base64 throws instead of falling back to another
    // name source, and a decoded title is not trimmed.
    auto decoded = decodeBase64Strict(value.mid(7));
    if (!decoded) throw rt::Error(QStringLiteral("FormatException: invalid base64 profile title"));
    return decoded;
  }
  return value.trimmed();
}

// Tries the title, the quoted file name, the address's fragment and last the final path segment;
// an empty result passes on to the next.
QString nameFor(const QString& url, const SubscriptionHeaders& headers) {
  if (auto title = singleHeader(headers, QStringLiteral("profile-title"))) {
    if (auto n = nameFromTitle(*title); n && !n->isEmpty()) return *n;
  }
  if (auto disposition = singleHeader(headers, QStringLiteral("content-disposition"))) {
    static const QRegularExpression filename(QStringLiteral("filename=\"([^\"]*)\""));
    if (auto m = filename.match(*disposition); m.hasMatch() && !m.captured(1).isEmpty()) return m.captured(1);
  }
  if (auto uri = UriParts::parse(url); uri && uri->fragment && !uri->fragment->isEmpty()) return *uri->fragment;
  static const QRegularExpression extension(QStringLiteral(R"(\.(json|yaml|yml|txt)[\s\S]*)"));
  // split() yields at least one element, so last() is valid even for the empty address that
  // LinkParser::protocol passes. "config.yaml?x=1" becomes "config", since the match runs from the
  // extension to the end.
  QString segment = url.split(QLatin1Char('/')).last();
  if (auto m = extension.match(segment); m.hasMatch()) segment.remove(m.capturedStart(), m.capturedLength());
  return segment;
}

std::optional<ProfileOptions> optionsFor(const SubscriptionHeaders& headers) {
  auto value = singleHeader(headers, QStringLiteral("profile-update-interval"));
  if (!value) return std::nullopt;
  bool ok = false;
  // Whole hours only: "24" becomes 86,400,000 ms, while "1.5" or a blank value throws.
  const qlonglong hours = value->trimmed().toLongLong(&ok, 10);
  if (!ok) throw rt::Error(QStringLiteral("FormatException: invalid update interval: %1").arg(*value));
  const auto interval = rt::checked::hours(hours);
  if (!interval) throw rt::Error(QStringLiteral("update interval out of range: %1").arg(*value));
  return ProfileOptions{*interval};
}

}  // namespace

RemoteProfileEntity ProfileParser::parse(const QString& url, const SubscriptionHeaders& headers) {
  QString name = nameFor(url, headers);
  // A decoded title of blanks also ends here; the other name sources are not tried again.
  if (name.trimmed().isEmpty()) name = QStringLiteral("Remote Profile");
  auto options = optionsFor(headers);
  std::optional<SubscriptionInfo> subInfo;
  if (auto info = singleHeader(headers, QStringLiteral("subscription-userinfo")))
    subInfo = parseSubscriptionInfo(*info);
  // Both addresses live inside the subscription info, so without that header they are dropped. One
  // that is not a URL is ignored, not an error.
  if (subInfo) {
    if (auto page = singleHeader(headers, QStringLiteral("profile-web-page-url")); page && isUrl(*page))
      subInfo->webPageUrl = page;
    if (auto support = singleHeader(headers, QStringLiteral("support-url")); support && isUrl(*support))
      subInfo->supportUrl = support;
  }
  return RemoteProfileEntity{QUuid::createUuid().toString(QUuid::WithoutBraces),
                             false,
                             name,
                             url,
                             QDateTime::currentDateTime(),
                             options,
                             subInfo};
}

std::optional<SubscriptionInfo> ProfileParser::parseSubscriptionInfo(const QString& text) {
  std::map<QString, std::optional<std::int64_t>> values;
  for (const auto& part : text.split(QLatin1Char(';'))) {
    const auto eq = part.indexOf(QLatin1Char('='));
    // An empty part, as after a trailing ";", has no "=" and throws too.
    if (eq < 0) throw rt::Error(QStringLiteral("FormatException: invalid subscription info part: \"%1\"").arg(part));
    const QString key = part.left(eq).trimmed();
    const QString value = part.mid(eq + 1).section(QLatin1Char('='), 0, 0).trimmed();
    // An unreadable number is stored as none, which keeps "present but unreadable" apart from
    // "missing" for the test below. A repeated key keeps its last value.
    values[key] = readNumber(value);
  }
  auto number = [&](const char* key) -> std::optional<std::int64_t> {
    auto it = values.find(QLatin1String(key));
    return it == values.end() ? std::nullopt : it->second;
  };
  const auto upload = number("upload");
  const auto download = number("download");
  // Upload and download must be readable numbers; total and expire need only be present.
  if (!upload || !download || !values.contains(QStringLiteral("total")) || !values.contains(QStringLiteral("expire")))
    return std::nullopt;
  std::int64_t total = number("total").value_or(0);
  // Zero and unreadable totals both mean unlimited: "upload=1; download=2; total=0; expire=0"
  // gives the largest 64-bit total and the no-expiry date.
  if (total == 0) total = SubscriptionInfo::unlimitedTotal;
  // An expiry that no stored date-time can hold (before 1970, after 9999)
  // counts as absent, like a missing one: no expiry.
  const std::int64_t seconds = number("expire").value_or(0);
  const auto expire = seconds == 0 ? std::nullopt : rt::date_time_range::localFromEpochSeconds(seconds);
  const QDateTime noExpiry = QDateTime::fromMSecsSinceEpoch(SubscriptionInfo::noExpirySeconds * 1000, Qt::LocalTime);
  return SubscriptionInfo{*upload, *download, total, expire.value_or(noExpiry), std::nullopt, std::nullopt};
}

}  // namespace proxy_core
