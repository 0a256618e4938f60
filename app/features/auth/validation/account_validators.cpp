/*
 * Checks account form inputs and words the error for each. Every check tests for empty input
 * first, so an untouched field gets a prompt to fill it in rather than a complaint about its
 * format.
 */
#include "app/features/auth/validation/account_validators.h"

#include "app/features/auth/validation/account_patterns.h"

namespace app {

namespace {
constexpr qsizetype kMinPassword = 6;
constexpr qsizetype kCodeLength = 6;
}  // namespace

QString accountKindName(AuthType type) {
  return type == AuthType::email ? QStringLiteral("邮箱") : QStringLiteral("手机号");
}

std::optional<QString> validateAccount(const QString& text, AuthType type) {
  if (text.isEmpty()) return QStringLiteral("请输入") + accountKindName(type);
  if (!matchesAccountPattern(text, type))
    return QStringLiteral("请输入正确的") + accountKindName(type) + QStringLiteral("格式");
  return std::nullopt;
}

std::optional<QString> validatePassword(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("请输入密码");
  // Counts UTF-16 units without trimming, so six spaces pass and a character outside the basic
  // plane counts as two.
  if (text.size() < kMinPassword) return QStringLiteral("密码至少6位");
  return std::nullopt;
}

std::optional<QString> validateNewPassword(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("请输入新密码");
  if (text.size() < kMinPassword) return QStringLiteral("密码至少6位");
  return std::nullopt;
}

std::optional<QString> validateCode(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("请输入验证码");
  // Only the length is tested: "12345" is refused, while "abcdef" passes and is left to the
  // server.
  if (text.size() != kCodeLength) return QStringLiteral("请输入6位验证码");
  return std::nullopt;
}

}  // namespace app
