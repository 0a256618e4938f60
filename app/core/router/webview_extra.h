#pragma once

#include <QString>
#include <QVariant>

namespace app {

// What "/webview" opens: the extra value's "title" and "url" as texts, each
// "" when missing (or when there is no extra value).
struct WebViewArgs {
  QString title;
  QString url;
  bool operator==(const WebViewArgs&) const = default;
};

WebViewArgs webViewArgs(const QVariant& extra);

}  // namespace app
