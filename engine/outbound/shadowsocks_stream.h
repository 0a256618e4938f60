// The shadowsocks AEAD framing over another stream: a salt each way, then
// chunks of [sealed 2-byte length][sealed payload].
#pragma once

#include <memory>
#include <vector>

#include "net/stream.h"
#include "outbound/aead_cipher.h"

namespace engine {

class shadowsocks_stream final : public stream {
 public:
  shadowsocks_stream(stream_ptr inner, aead_cipher::method m, std::vector<std::uint8_t> master_key);

  asio::awaitable<std::size_t> read_some(asio::mutable_buffer buf) override;
  asio::awaitable<void> write_all(asio::const_buffer buf) override;
  asio::awaitable<void> shutdown_send() override;
  void close() override;

 private:
  asio::awaitable<bool> fill(std::size_t need);  // false at a clean end
  void compact();

  stream_ptr inner_;
  aead_cipher::method method_;
  std::vector<std::uint8_t> master_;
  std::unique_ptr<aead_cipher> enc_, dec_;
  std::vector<std::uint8_t> out_;  // sealed bytes to send
  std::vector<std::uint8_t> in_;   // received, not yet opened
  std::size_t in_pos_ = 0;
  std::vector<std::uint8_t> plain_;  // opened, not yet read
  std::size_t plain_pos_ = 0;
  std::size_t pending_len_ = 0;  // payload length whose header was opened
};

}  // namespace engine
