#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include "app/features/invite/invite_info.h"
#include "app/features/invite/invite_message.h"

namespace {

using app::InviteMessage;

TEST(InviteMessage, ReadsTheTwoRequestsByTheMessagesTextForm) {
  struct Case {
    QVariant message;
    bool refresh;
    std::optional<QString> clipboard;
  };
  const Case cases[] = {
      {QStringLiteral("refreshUserInfo"), true, std::nullopt},
      {QStringLiteral("refreshUserInfo "), false, std::nullopt},
      {QStringLiteral("copyToClipboard_QS000123"), false, QStringLiteral("QS000123")},
      {QStringLiteral("copyToClipboard_"), false, QString()},
      {QStringLiteral("copyToClipboard_a copyToClipboard_b"), false, QStringLiteral("a copyToClipboard_b")},
      {QStringLiteral("xcopyToClipboard_a"), false, std::nullopt},
      {QVariant(42), false, std::nullopt},
      {QVariantMap{{QStringLiteral("copyToClipboard_"), 1}}, false, std::nullopt},
      {QVariant(), false, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = InviteMessage::parse(c.message);
    EXPECT_EQ(parsed.refreshUserInfo, c.refresh) << c.message.toString().toStdString();
    EXPECT_EQ(parsed.clipboardText, c.clipboard) << c.message.toString().toStdString();
  }
}

TEST(InviteMessage, ClipboardTextIsCappedAtFourKilobytesOnACharacterBoundary) {
  const QString big = QString(InviteMessage::kClipboardLimitBytes + 10, QLatin1Char('a'));
  EXPECT_EQ(InviteMessage::parse(QStringLiteral("copyToClipboard_") + big).clipboardText->size(),
            InviteMessage::kClipboardLimitBytes);
  // Three bytes per character: 1365 fit, the next one would cross the limit.
  const QString wide(2000, QChar(0x4E2D));
  const QString kept = *InviteMessage::parse(QStringLiteral("copyToClipboard_") + wide).clipboardText;
  EXPECT_EQ(kept.size(), 1365);
  EXPECT_LE(kept.toUtf8().size(), InviteMessage::kClipboardLimitBytes);
}

TEST(InviteInfo, HandsOverItsMembersInOrderAndOnlyOnItsOrigin) {
  app::InviteInfo info{.appKey = "k", .deviceId = "d", .deviceName = "名", .adChannel = "guanwang", .token = "t\"x"};
  EXPECT_EQ(info.toJson(), QStringLiteral(R"({"appKey":"k","platform":"macos","deviceId":"d","deviceName":"名",)"
                                          R"("adChannel":"guanwang","token":"t\"x"})"));
  const QString script = app::inviteInfoScript(info, QUrl(QStringLiteral("https://Invite.example.com:443/p?q=1")));
  EXPECT_TRUE(script.startsWith(QStringLiteral(R"(if (window.location.origin === "https://invite.example.com")")))
      << script.toStdString();
  EXPECT_TRUE(script.contains(QStringLiteral("window.loadInviteInfo(") + info.toJson() + QStringLiteral(");")));
  EXPECT_EQ(app::webOriginText(QUrl(QStringLiteral("http://127.0.0.1:8080/pages/invite"))),
            QStringLiteral("http://127.0.0.1:8080"));
}

}  // namespace
