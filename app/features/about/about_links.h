#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace app {

// "V" + version + " (" + build number + ")".
QString aboutVersionText(const QString& version, const QString& buildNumber);

// The official site as it is opened: trimmed, "https://" in front unless it
// starts with "http"; none when it is empty, does not parse or is refused
// by the web-address gate (https, or http to this machine).
std::optional<QUrl> officialSiteUrl(const QString& address);

// A legal page's address as "/webview" gets it: trimmed; none when it is
// empty or refused by the web-address gate.
std::optional<QString> legalPageAddress(const QString& address);

}  // namespace app
