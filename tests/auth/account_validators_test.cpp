/*
 * Runs the form validators for accounts, passwords and codes over tables of inputs. A validator
 * answers nullopt for accepted text and otherwise the message for the user, so each row checks
 * both the decision and the exact wording.
 */
#include <gtest/gtest.h>

#include "app/features/auth/validation/account_patterns.h"
#include "app/features/auth/validation/account_validators.h"

using app::AuthType;

namespace {
const QString kBadPhone = QStringLiteral("请输入正确的手机号格式");
const QString kBadEmail = QStringLiteral("请输入正确的邮箱格式");
}  // namespace

// nullopt here means that no pattern reported an error.
TEST(AccountPatterns, AllCompile) { EXPECT_EQ(app::accountPatternError(), std::nullopt); }

// Empty text has a message of its own, apart from the one for a wrong format. A phone number has
// eleven digits, and "12800138000" has the right length but fails on its second digit. The last
// part of a mail address takes two to four letters: "info" passes, "c" and "abcde" do not. The
// rows ending in a newline matter because a "$" in a pattern can also match just before a final
// newline.
TEST(AccountValidators, Account) {
  struct Case {
    QString text;
    AuthType type;
    std::optional<QString> error;
  } cases[] = {
      {QStringLiteral("13800138000"), AuthType::phone, std::nullopt},
      {QStringLiteral("19912345678"), AuthType::phone, std::nullopt},
      {QStringLiteral("12800138000"), AuthType::phone, kBadPhone},
      {QStringLiteral("1380013800"), AuthType::phone, kBadPhone},
      {QStringLiteral("138001380001"), AuthType::phone, kBadPhone},
      {QStringLiteral(" 13800138000"), AuthType::phone, kBadPhone},
      {QStringLiteral("13800138000\n"), AuthType::phone, kBadPhone},
      {QString(), AuthType::phone, QStringLiteral("请输入手机号")},
      {QStringLiteral("a-b.c@x.com"), AuthType::email, std::nullopt},
      {QStringLiteral("a_b@x-y.co"), AuthType::email, std::nullopt},
      {QStringLiteral("ab@x.info"), AuthType::email, std::nullopt},
      {QStringLiteral("ab@mail.x.cn"), AuthType::email, std::nullopt},
      {QStringLiteral("ab@x.c"), AuthType::email, kBadEmail},
      {QStringLiteral("ab@x.abcde"), AuthType::email, kBadEmail},
      {QStringLiteral("中@x.com"), AuthType::email, kBadEmail},
      {QStringLiteral("ab@x.com\n"), AuthType::email, kBadEmail},
      {QStringLiteral("AB@X.COM"), AuthType::email, std::nullopt},
      {QStringLiteral("ab x@x.com"), AuthType::email, kBadEmail},
      {QStringLiteral("13800138000"), AuthType::email, kBadEmail},
      {QString(), AuthType::email, QStringLiteral("请输入邮箱")},
  };
  // The message adds the text and the type's number, as the same text can be right for one type
  // and wrong for the other.
  for (const auto& c : cases)
    EXPECT_EQ(app::validateAccount(c.text, c.type), c.error) << c.text.toStdString() << " as " << int(c.type);
}

// Passwords need at least six characters, counted as characters and not as bytes: the six Chinese
// ones pass. A code needs exactly six, so five and seven fail, but they need not be digits, as
// "abcdef" shows.
TEST(AccountValidators, PasswordsAndCodes) {
  using Check = std::optional<QString> (*)(const QString&);
  struct Case {
    // A plain function pointer lets one table and one loop serve all three validators.
    Check check;
    QString text;
    std::optional<QString> error;
  } cases[] = {
      {app::validatePassword, QString(), QStringLiteral("请输入密码")},
      {app::validatePassword, QStringLiteral("12345"), QStringLiteral("密码至少6位")},
      {app::validatePassword, QStringLiteral("123456"), std::nullopt},
      {app::validatePassword, QStringLiteral("密码密码密码"), std::nullopt},
      {app::validateNewPassword, QString(), QStringLiteral("请输入新密码")},
      {app::validateNewPassword, QStringLiteral("abcde"), QStringLiteral("密码至少6位")},
      {app::validateNewPassword, QStringLiteral("abcdef"), std::nullopt},
      {app::validateCode, QString(), QStringLiteral("请输入验证码")},
      {app::validateCode, QStringLiteral("12345"), QStringLiteral("请输入6位验证码")},
      {app::validateCode, QStringLiteral("1234567"), QStringLiteral("请输入6位验证码")},
      {app::validateCode, QStringLiteral("123456"), std::nullopt},
      {app::validateCode, QStringLiteral("abcdef"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.check(c.text), c.error) << c.text.toStdString();
}
