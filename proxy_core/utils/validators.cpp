/*
 * Checks user text against fixed patterns that must cover all of it. Each pattern is a
 * function-local static, compiled on the first call and reused afterwards.
 */
#include "proxy_core/utils/validators.h"

#include <QRegularExpression>

namespace proxy_core {

namespace {
// anchoredPattern also wraps the pattern in a group. Without it, the anchors would bind only to
// the first and last alternatives of a pattern such as isPort's.
QRegularExpression wholeText(const QString& pattern) {
  // \A...\z: "$" alone would also accept a trailing line break.
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}
}  // namespace

bool isUrl(const QString& text) {
  // The JavaScript-style \u00a1-\uffff ranges are written \x{...} here.
  static const QRegularExpression pattern = wholeText(QStringLiteral(
      R"((?:(?:(?:https?|ftp):)?\/\/)(?:\S+(?::\S*)?@)?(?:(?!(?:10|127)(?:\.\d{1,3}){3})(?!(?:169\.254|192\.168)(?:\.\d{1,3}){2})(?!172\.(?:1[6-9]|2\d|3[0-1])(?:\.\d{1,3}){2})(?:[1-9]\d?|1\d\d|2[01]\d|22[0-3])(?:\.(?:1?\d{1,2}|2[0-4]\d|25[0-5])){2}(?:\.(?:[1-9]\d?|1\d\d|2[0-4]\d|25[0-4]))|(?:(?:[a-z0-9\x{00a1}-\x{ffff}][a-z0-9\x{00a1}-\x{ffff}_-]{0,62})?[a-z0-9\x{00a1}-\x{ffff}]\.)+(?:[a-z\x{00a1}-\x{ffff}]{2,}\.?))(?::\d{2,5})?(?:[/?#]\S*)?)"));
  // Lower-casing comes first because the pattern's letter classes list only a-z.
  return pattern.match(text.trimmed().toLower()).hasMatch();
}

bool isPort(const QString& text) {
  // One alternative per digit range: "65535" matches the last one, while "65536" and "0" match
  // none.
  static const QRegularExpression pattern =
      wholeText(QStringLiteral("[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5]"));
  return pattern.match(text).hasMatch();
}

}  // namespace proxy_core
