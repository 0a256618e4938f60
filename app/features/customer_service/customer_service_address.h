#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace app {

// The customer-service address with the user's id as "uid": the other
// query parameters keep the place of their first appearance and their last
// value, "uid" replaces one already there or comes last, and the query is
// form-encoded again. An empty id leaves the address as it is. None when
// the address does not parse.
std::optional<QUrl> customerServiceAddress(const QString& address, const QString& uid);

}  // namespace app
