#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <map>

namespace proxy_core {

// A finished download: status, the address that answered last, and the
// headers under lower-case names.
struct HttpResponse {
  int statusCode = 0;
  QUrl url;
  std::map<QString, QStringList> headers;
};

}  // namespace proxy_core
