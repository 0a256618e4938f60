#pragma once

#include <QString>
#include <QUrl>

namespace app {

// What the invite page is handed after each load, in the order the page
// expects.
struct InviteInfo {
  QString appKey;
  QString platform = QStringLiteral("macos");
  QString deviceId;
  QString deviceName;
  QString adChannel;
  QString token;

  QString toJson() const;
};

// The script that hands `info` to the page: it calls the page's
// window.loadInviteInfo only while the document is still on `origin`, so a
// page that moved on meanwhile is handed nothing. It holds the token: never
// log it.
QString inviteInfoScript(const InviteInfo& info, const QUrl& origin);

// A text as a script's string literal, quoted and escaped.
QString scriptText(const QString& text);

// The origin of an address as a page's location.origin reads it.
QString webOriginText(const QUrl& url);

}  // namespace app
