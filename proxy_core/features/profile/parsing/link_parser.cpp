/*
 * Decides whether input is a profile link and, for text that is not, finds the content and a
 * display name. parse() tries a plain web address first and then the import deep links; none tells
 * the caller to treat the input as configuration text through protocol(). That path decodes
 * base64, takes a name from the first known share link and lets a title in the comment headers
 * replace it.
 */
#include "proxy_core/features/profile/parsing/link_parser.h"

#include <QStringList>
#include <QUrl>
#include <map>

#include "proxy_core/features/profile/parsing/profile_parser.h"
#include "proxy_core/features/profile/parsing/safe_decode_base64.h"
#include "proxy_core/features/profile/parsing/subscription_headers.h"
#include "proxy_core/features/profile/parsing/uri_parts.h"
#include "proxy_core/utils/validators.h"

namespace proxy_core {

namespace {

// Without a `url` parameter this is no link at all, while a missing `name` only leaves the name
// empty.
std::optional<ProfileLink> fromQuery(const UriParts& uri) {
  const auto params = uri.queryParameters();
  auto url = params.find(QStringLiteral("url"));
  if (url == params.end()) return std::nullopt;
  auto name = params.find(QStringLiteral("name"));
  return ProfileLink{name == params.end() ? QString() : name->second, url->second};
}

// Share-link schemes and the name each gives when its line has no fragment;
// `usesFragment` false means the fragment is ignored.
struct SchemeName {
  const char* fallback;
  bool usesFragment;
};

const std::map<QString, SchemeName>& schemeNames() {
  static const std::map<QString, SchemeName> names{
      {QStringLiteral("ss"), {"Shadowsocks", true}}, {QStringLiteral("ssconf"), {"Shadowsocks", true}},
      {QStringLiteral("vmess"), {"VMess", false}},   {QStringLiteral("vless"), {"VLESS", true}},
      {QStringLiteral("trojan"), {"Trojan", true}},  {QStringLiteral("tuic"), {"TUIC", true}},
      {QStringLiteral("hy2"), {"Hysteria2", true}},  {QStringLiteral("hysteria2"), {"Hysteria2", true}},
      {QStringLiteral("hy"), {"Hysteria", true}},    {QStringLiteral("hysteria"), {"Hysteria", true}},
      {QStringLiteral("ssh"), {"SSH", true}},        {QStringLiteral("wg"), {"WireGuard", true}},
      {QStringLiteral("warp"), {"Warp", true}},
  };
  return names;
}

}  // namespace

std::optional<ProfileLink> LinkParser::parse(const QString& input) {
  if (auto link = simple(input)) return link;
  return deep(input);
}

std::optional<ProfileLink> LinkParser::simple(const QString& input) {
  if (!isUrl(input)) return std::nullopt;
  const QUrl uri(input.trimmed());
  const auto parts = UriParts::parse(input.trimmed());
  QString name;
  // The name is optional: when UriParts refuses the text, the address is still returned, with an
  // empty name.
  if (parts) {
    const auto params = parts->queryParameters();
    if (auto it = params.find(QStringLiteral("name")); it != params.end()) name = it->second;
  }
  return ProfileLink{name, uri.toString(QUrl::FullyEncoded)};
}

std::optional<ProfileLink> LinkParser::deep(const QString& input) {
  const auto uri = UriParts::parse(input.trimmed());
  // "scheme:rest" without "//" has no authority and is refused here, which also makes the
  // dereference below valid.
  if (!uri || uri->scheme.isEmpty() || !uri->authority) return std::nullopt;
  const QString& scheme = uri->scheme;
  const QString& host = *uri->authority;
  if ((scheme == QLatin1String("clash") || scheme == QLatin1String("clashmeta")) &&
      host == QLatin1String("install-config"))
    return fromQuery(*uri);
  if (scheme == QLatin1String("sing-box") && host == QLatin1String("import-remote-profile")) return fromQuery(*uri);
  if (scheme == QLatin1String("plover")) {
    if (host == QLatin1String("install-config") || host == QLatin1String("install-sub")) return fromQuery(*uri);
    if (host == QLatin1String("import")) {
      // The target address is the path without its leading slash, with the query put back: path
      // "/abc", query "x=1" and fragment "Home" give url "abc?x=1" and name "Home".
      QString url = uri->path.mid(1);
      if (uri->query) url += QLatin1Char('?') + *uri->query;
      return ProfileLink{uri->fragment.value_or(QString()), url};
    }
  }
  return std::nullopt;
}

NamedContent LinkParser::protocol(const QString& content) {
  const QString text = safeDecodeBase64(content);
  std::optional<QString> name;
  for (const auto& line : text.split(QLatin1Char('\n'))) {
    const auto uri = UriParts::parse(line);
    if (!uri) continue;
    // Schemes are matched without regard to case here, unlike in deep().
    auto it = schemeNames().find(uri->scheme.toLower());
    if (it == schemeNames().end()) continue;
    const auto fragment = uri->decodedFragment();
    // A trojan line ending in "#My%20Node" gives "My Node" and one without a fragment gives
    // "Trojan"; a vmess line gives "VMess" either way.
    name = (it->second.usesFragment && fragment) ? *fragment : QString::fromLatin1(it->second.fallback);
    break;
  }
  // Only the name of this parsed profile is used. With an empty address it can come from the
  // headers alone, and "Remote Profile" is the parser's fallback, so it must not replace a name
  // found above.
  const QString title = ProfileParser::parse(QString(), parseHeadersFromContent(content)).name;
  if (!title.isEmpty() && title != QLatin1String("Remote Profile")) name = title;
  return NamedContent{text, name.value_or(QStringLiteral("Unknown"))};
}

}  // namespace proxy_core
