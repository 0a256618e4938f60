#include "outbound/aead_cipher.h"

#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/md5.h>

namespace engine {

namespace {

const EVP_CIPHER* evp_for(aead_cipher::method m) {
  switch (m) {
    case aead_cipher::method::aes_128_gcm:
      return EVP_aes_128_gcm();
    case aead_cipher::method::aes_256_gcm:
      return EVP_aes_256_gcm();
    case aead_cipher::method::chacha20_poly1305:
      return EVP_chacha20_poly1305();
  }
  return nullptr;
}

std::vector<std::uint8_t> hkdf_sha1(std::span<const std::uint8_t> key, std::span<const std::uint8_t> salt,
                                    std::size_t size) {
  std::vector<std::uint8_t> out(size);
  EVP_PKEY_CTX* pctx = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
  static const unsigned char info[] = "ss-subkey";
  bool ok = pctx && EVP_PKEY_derive_init(pctx) > 0 && EVP_PKEY_CTX_set_hkdf_md(pctx, EVP_sha1()) > 0 &&
            EVP_PKEY_CTX_set1_hkdf_salt(pctx, salt.data(), static_cast<int>(salt.size())) > 0 &&
            EVP_PKEY_CTX_set1_hkdf_key(pctx, key.data(), static_cast<int>(key.size())) > 0 &&
            EVP_PKEY_CTX_add1_hkdf_info(pctx, info, 9) > 0;
  std::size_t len = size;
  ok = ok && EVP_PKEY_derive(pctx, out.data(), &len) > 0;
  EVP_PKEY_CTX_free(pctx);
  if (!ok) throw std::runtime_error("key derivation failed");
  return out;
}

}  // namespace

std::optional<aead_cipher::method> aead_cipher::from_name(std::string_view name) {
  if (name == "aes-128-gcm") return method::aes_128_gcm;
  if (name == "aes-256-gcm") return method::aes_256_gcm;
  if (name == "chacha20-ietf-poly1305") return method::chacha20_poly1305;
  return std::nullopt;
}

std::size_t aead_cipher::key_size(method m) { return m == method::aes_128_gcm ? 16 : 32; }

std::vector<std::uint8_t> aead_cipher::master_key(std::string_view password, std::size_t size) {
  std::vector<std::uint8_t> key;
  std::vector<std::uint8_t> prev;
  while (key.size() < size) {
    std::vector<std::uint8_t> data(prev);
    data.insert(data.end(), password.begin(), password.end());
    std::uint8_t digest[MD5_DIGEST_LENGTH];
    unsigned int dl = 0;
    EVP_Digest(data.data(), data.size(), digest, &dl, EVP_md5(), nullptr);
    prev.assign(digest, digest + dl);
    key.insert(key.end(), prev.begin(), prev.end());
  }
  key.resize(size);
  return key;
}

aead_cipher::aead_cipher(method m, std::span<const std::uint8_t> master, std::span<const std::uint8_t> salt,
                         bool encrypt) {
  auto subkey = hkdf_sha1(master, salt, master.size());
  ctx_ = EVP_CIPHER_CTX_new();
  const EVP_CIPHER* c = evp_for(m);
  int ok = encrypt ? EVP_EncryptInit_ex(ctx_, c, nullptr, nullptr, nullptr)
                   : EVP_DecryptInit_ex(ctx_, c, nullptr, nullptr, nullptr);
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx_, EVP_CTRL_AEAD_SET_IVLEN, 12, nullptr);
  ok = ok && (encrypt ? EVP_EncryptInit_ex(ctx_, nullptr, nullptr, subkey.data(), nullptr)
                      : EVP_DecryptInit_ex(ctx_, nullptr, nullptr, subkey.data(), nullptr));
  if (!ok) {
    EVP_CIPHER_CTX_free(ctx_);
    throw std::runtime_error("cipher set-up failed");
  }
}

aead_cipher::~aead_cipher() { EVP_CIPHER_CTX_free(ctx_); }

void aead_cipher::next_nonce() {
  for (auto& b : nonce_)
    if (++b != 0) break;
}

void aead_cipher::seal(const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
  int len = 0;
  EVP_EncryptInit_ex(ctx_, nullptr, nullptr, nullptr, nonce_.data());
  EVP_EncryptUpdate(ctx_, out, &len, in, static_cast<int>(n));
  int fin = 0;
  EVP_EncryptFinal_ex(ctx_, out + len, &fin);
  EVP_CIPHER_CTX_ctrl(ctx_, EVP_CTRL_AEAD_GET_TAG, tag_size, out + n);
  next_nonce();
}

bool aead_cipher::open(const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
  int len = 0;
  EVP_DecryptInit_ex(ctx_, nullptr, nullptr, nullptr, nonce_.data());
  EVP_DecryptUpdate(ctx_, out, &len, in, static_cast<int>(n));
  EVP_CIPHER_CTX_ctrl(ctx_, EVP_CTRL_AEAD_SET_TAG, tag_size, const_cast<std::uint8_t*>(in + n));
  int fin = 0;
  bool ok = EVP_DecryptFinal_ex(ctx_, out + len, &fin) > 0;
  next_nonce();
  return ok;
}

}  // namespace engine
