// One direction of a shadowsocks AEAD session: a subkey derived from the
// master key and salt, and a little-endian counter nonce.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct evp_cipher_ctx_st;
struct evp_cipher_st;

namespace engine {

class aead_cipher {
 public:
  enum class method { aes_128_gcm, aes_256_gcm, chacha20_poly1305 };
  static constexpr std::size_t tag_size = 16;

  static std::optional<method> from_name(std::string_view name);
  static std::size_t key_size(method m);
  // EVP_BytesToKey with MD5, as shadowsocks derives its master key.
  static std::vector<std::uint8_t> master_key(std::string_view password, std::size_t size);

  aead_cipher(method m, std::span<const std::uint8_t> master, std::span<const std::uint8_t> salt, bool encrypt);
  ~aead_cipher();
  aead_cipher(const aead_cipher&) = delete;
  aead_cipher& operator=(const aead_cipher&) = delete;

  // out receives n + tag_size bytes.
  void seal(const std::uint8_t* in, std::size_t n, std::uint8_t* out);
  // in holds n + tag_size bytes; out receives n. False when the tag fails.
  bool open(const std::uint8_t* in, std::size_t n, std::uint8_t* out);

 private:
  void next_nonce();

  evp_cipher_ctx_st* ctx_ = nullptr;
  std::array<std::uint8_t, 12> nonce_{};
};

}  // namespace engine
