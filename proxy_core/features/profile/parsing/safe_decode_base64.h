#pragma once

#include <QString>
#include <optional>

namespace proxy_core {

// Strict RFC 4648 base64 (standard or URL-safe alphabet, padding required,
// no white space) then UTF-8; none when either step fails.
std::optional<QString> decodeBase64Strict(const QString& text);

// The decoded text, or `text` unchanged when it is not base64 of UTF-8.
QString safeDecodeBase64(const QString& text);

}  // namespace proxy_core
