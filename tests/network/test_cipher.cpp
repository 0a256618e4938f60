/*
 * Encrypts test data with OpenSSL, so the tests can play the server's part towards the client's
 * decryption.
 */
#include "network/test_cipher.h"

#include <openssl/evp.h>

namespace network_test {

QString encryptForTest(const QByteArray& plain, const QString& secret) {
  const QByteArray key = secret.toUtf8();
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
  // k serves as both key and IV, and 16 bytes are read from it, so a shorter secret must not be
  // passed.
  EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, k, k);
  // Padding adds 1 to 16 bytes: 16 become 32, with 48 reserved.
  QByteArray out(plain.size() + 32, Qt::Uninitialized);
  int n = 0;
  int tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  EVP_EncryptUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(plain.constData()),
                    static_cast<int>(plain.size()));
  EVP_EncryptFinal_ex(ctx, o + n, &tail);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(n + tail);
  return QString::fromLatin1(out.toBase64());
}

}  // namespace network_test
