#pragma once

#include <QString>
#include <map>
#include <optional>

namespace proxy_core {

// The five parts of a URI reference as written (RFC 3986, appendix B), with
// nothing normalised: deep links compare scheme and authority exactly.
struct UriParts {
  QString scheme;
  std::optional<QString> authority;
  QString path;
  std::optional<QString> query;
  std::optional<QString> fragment;

  // None when the text is not a URI (a scheme of invalid characters, a bad
  // percent escape).
  static std::optional<UriParts> parse(const QString& text);

  // Query parameters, percent-decoded ("+" is a blank); a repeated key keeps its last value.
  std::map<QString, QString> queryParameters() const;
  // The fragment percent-decoded as UTF-8.
  std::optional<QString> decodedFragment() const;
};

}  // namespace proxy_core
