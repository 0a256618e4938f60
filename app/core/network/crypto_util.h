#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// AES-128-CBC with PKCS7 padding for the "data" member of API answers. The
// UTF-8 bytes of `key` and `iv` (16 characters each) are the key and the IV.
class CryptoUtil {
 public:
  CryptoUtil(QString key, QString iv) : key_(std::move(key)), iv_(std::move(iv)) {}

  const QString& key() const { return key_; }
  const QString& iv() const { return iv_; }

  // Base64 text -> plain text. Throws rt::Error on bad base64, a key or IV of
  // the wrong length, bad padding, or a plain text that is not valid UTF-8.
  QString decrypt(const QString& text) const;

 private:
  QString key_;
  QString iv_;
};

}  // namespace app
