#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace proxy_core {

// Lower-case header name to all its values; a header counts only when it
// occurs exactly once.
using SubscriptionHeaders = std::map<QString, QStringList>;

// The six subscription header names, in order.
const QStringList& subInfoHeaderNames();

// The header's value when it occurs exactly once.
std::optional<QString> singleHeader(const SubscriptionHeaders& headers, const QString& name);

// Subscription headers written as "#name: value" or "//name: value" in the
// first 10 lines of a (possibly base64) profile text; the first occurrence wins.
SubscriptionHeaders parseHeadersFromContent(const QString& content);

}  // namespace proxy_core
