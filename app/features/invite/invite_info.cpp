/*
 * Builds the script that hands sign-in information to the invite page, with values encoded as JSON
 * so that they cannot break out of their literals.
 */
#include "app/features/invite/invite_info.h"

#include <nlohmann/json.hpp>

namespace app {

// Dumping a JSON string adds the quotes and escapes: a"b becomes "a\"b".
QString scriptText(const QString& text) { return QString::fromStdString(nlohmann::json(text.toStdString()).dump()); }

QString InviteInfo::toJson() const {
  // The ordered type keeps the keys as listed; the plain json type would sort them.
  nlohmann::ordered_json object = {
      {"appKey", appKey.toStdString()},       {"platform", platform.toStdString()},
      {"deviceId", deviceId.toStdString()},   {"deviceName", deviceName.toStdString()},
      {"adChannel", adChannel.toStdString()}, {"token", token.toStdString()},
  };
  return QString::fromStdString(object.dump());
}

QString webOriginText(const QUrl& url) {
  QUrl origin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
  const QString scheme = origin.scheme().toLower();
  // A browser's origin omits the scheme's default port, so https with 443 loses it while 8443
  // stays.
  if ((scheme == QLatin1String("https") && origin.port() == 443) ||
      (scheme == QLatin1String("http") && origin.port() == 80))
    origin.setPort(-1);
  return origin.toString(QUrl::FullyEncoded);
}

QString inviteInfoScript(const InviteInfo& info, const QUrl& origin) {
  return QStringLiteral("if (window.location.origin === ") + scriptText(webOriginText(origin)) +
         QStringLiteral(" && typeof window.loadInviteInfo === \"function\") { window.loadInviteInfo(") + info.toJson() +
         QStringLiteral("); }");
}

}  // namespace app
