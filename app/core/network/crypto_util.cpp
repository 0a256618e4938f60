/*
 * Decrypts one base64 text in a single pass: decode, check the lengths, run OpenSSL's AES-128-CBC,
 * check the result as UTF-8. A failing step throws, so no partial plain text is returned. Each
 * call makes its own cipher context.
 */
#include "app/core/network/crypto_util.h"

#include <openssl/evp.h>
#include <QStringDecoder>
#include <memory>

#include "runtime/error_text.h"

namespace app {

namespace {

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

}  // namespace

QString CryptoUtil::decrypt(const QString& text) const {
  auto decoded = QByteArray::fromBase64Encoding(text.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) throw rt::Error(QStringLiteral("invalid base64 text"));
  const QByteArray cipherText = *decoded;

  const QByteArray key = key_.toUtf8();
  const QByteArray iv = iv_.toUtf8();
  // OpenSSL reads 16 bytes from each pointer without knowing its length. Bytes count, not
  // characters: 15 ASCII letters and one "é" make 17 and are refused.
  if (key.size() != 16 || iv.size() != 16) throw rt::Error(QStringLiteral("AES-128 needs a 16-byte key and IV"));
  if (cipherText.isEmpty() || cipherText.size() % 16 != 0)
    throw rt::Error(QStringLiteral("cipher text is not a whole number of blocks"));

  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw rt::Error(QStringLiteral("cannot create a cipher context"));
  const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v) != 1)
    throw rt::Error(QStringLiteral("cannot start AES decryption"));

  // Leaves room for the extra block that OpenSSL may write beyond the input length.
  QByteArray plain(cipherText.size() + 16, Qt::Uninitialized);
  int written = 0;
  int tail = 0;
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  if (EVP_DecryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(cipherText.constData()),
                        static_cast<int>(cipherText.size())) != 1)
    throw rt::Error(QStringLiteral("AES decryption failed"));
  if (EVP_DecryptFinal_ex(ctx.get(), out + written, &tail) != 1) throw rt::Error(QStringLiteral("bad PKCS7 padding"));
  // For 20 plain bytes in 32 of cipher text, Update gives 16 and Final the last 4, without the
  // padding.
  plain.resize(written + tail);

  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString result = utf8.decode(plain);
  // Decoding runs on the conversion to QString above, so the error flag means something only after
  // it.
  if (utf8.hasError()) throw rt::Error(QStringLiteral("decrypted data is not valid UTF-8"));
  return result;
}

}  // namespace app
