#pragma once

#include <QString>

namespace proxy_core {

// An http, https or ftp address (or one starting with "//") with a public
// IPv4 host or a domain name; the text is trimmed and lower-cased first.
bool isUrl(const QString& text);

// A decimal port number from 1 to 65535, without sign, blanks or leading zeros.
bool isPort(const QString& text);

}  // namespace proxy_core
