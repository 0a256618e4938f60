#pragma once

#include <QByteArray>
#include <QString>

namespace network_test {

// AES-128-CBC/PKCS7 under a 16-byte secret used as key and IV, base64 out:
// what the API server sends as an encrypted "data".
QString encryptForTest(const QByteArray& plain, const QString& secret);

}  // namespace network_test
