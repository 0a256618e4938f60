/*
 * Decodes base64 to text, checking length, alphabet and padding by hand before Qt decodes the
 * bytes; the lenient form falls back to its input.
 */
#include "proxy_core/features/profile/parsing/safe_decode_base64.h"

#include <QByteArray>
#include <QStringDecoder>

namespace proxy_core {

std::optional<QString> decodeBase64Strict(const QString& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  QByteArray bytes;
  bytes.reserve(text.size());
  int padding = 0;
  for (QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == u'=') {
      ++padding;
      bytes.append('=');
      continue;
    }
    if (padding > 0) return std::nullopt;  // "=" only at the very end
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/') {
      bytes.append(static_cast<char>(c));
    } else if (c == u'-') {
      // The URL-safe characters become "+" and "/", so one standard decoder serves both alphabets.
      bytes.append('+');
    } else if (c == u'_') {
      bytes.append('/');
    } else {
      return std::nullopt;
    }
  }
  if (padding > 2) return std::nullopt;
  auto decoded =
      QByteArray::fromBase64Encoding(bytes, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Assigning to a QString runs the lazy decoding, so hasError() must be asked afterwards.
  QString out = utf8.decode(*decoded);
  if (utf8.hasError()) return std::nullopt;
  return out;
}

// "abcd" is well-formed base64, but its bytes 69 B7 1D are not UTF-8, so it comes back unchanged.
QString safeDecodeBase64(const QString& text) { return decodeBase64Strict(text).value_or(text); }

}  // namespace proxy_core
