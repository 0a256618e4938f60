/*
 * Holds the phone and email expressions and matches account texts against them. Both go through
 * one anchoring helper, so a valid account inside a longer text is refused.
 */
#include "app/features/auth/validation/account_patterns.h"

namespace app {

namespace {
// "-" last in the class: the form with "-" between "\w" and "." is a bad range.
const QString kPhone = QStringLiteral(R"(1[3-9]\d{9})");
const QString kEmail = QStringLiteral(R"([\w.-]+@([\w-]+\.)+[\w-]{2,4})");

QRegularExpression anchored(const QString& body) {
  return QRegularExpression(QRegularExpression::anchoredPattern(body));
}
}  // namespace

const QRegularExpression& accountPattern(AuthType type) {
  // Compiled on the first call and kept for the life of the program, so the returned reference
  // stays valid.
  static const QRegularExpression phone = anchored(kPhone);
  static const QRegularExpression email = anchored(kEmail);
  return type == AuthType::email ? email : phone;
}

bool matchesAccountPattern(const QString& text, AuthType type) { return accountPattern(type).match(text).hasMatch(); }

std::optional<QString> accountPatternError() {
  for (AuthType type : {AuthType::phone, AuthType::email}) {
    const auto& re = accountPattern(type);
    if (!re.isValid())
      return authTypeJsonText(type) + QStringLiteral(" pattern: ") + re.errorString() + QStringLiteral(" at ") +
             QString::number(re.patternErrorOffset());
  }
  return std::nullopt;
}

}  // namespace app
