#include "outbound/shadowsocks_stream.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include <openssl/rand.h>

namespace engine {

namespace {
constexpr std::size_t kMaxPayload = 0x3FFF;
constexpr std::size_t kTag = aead_cipher::tag_size;
}  // namespace

shadowsocks_stream::shadowsocks_stream(stream_ptr inner, aead_cipher::method m, std::vector<std::uint8_t> master)
    : inner_(std::move(inner)), method_(m), master_(std::move(master)) {
  std::vector<std::uint8_t> salt(master_.size());
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw std::runtime_error("no random salt");
  enc_ = std::make_unique<aead_cipher>(m, master_, salt, true);
  out_ = salt;  // sent with the first write
  in_.reserve(80 * 1024);
}

asio::awaitable<void> shadowsocks_stream::write_all(asio::const_buffer buf) {
  const auto* p = static_cast<const std::uint8_t*>(buf.data());
  std::size_t n = buf.size();
  std::size_t chunks = (n + kMaxPayload - 1) / kMaxPayload;
  std::size_t base = out_.size();
  out_.resize(base + n + chunks * (2 + 2 * kTag));
  std::uint8_t* o = out_.data() + base;
  while (n > 0) {
    std::size_t len = std::min(n, kMaxPayload);
    std::array<std::uint8_t, 2> hdr = {static_cast<std::uint8_t>(len >> 8), static_cast<std::uint8_t>(len & 0xFF)};
    enc_->seal(hdr.data(), 2, o);
    o += 2 + kTag;
    enc_->seal(p, len, o);
    o += len + kTag;
    p += len;
    n -= len;
  }
  co_await inner_->write_all(asio::buffer(out_));
  out_.clear();
}

void shadowsocks_stream::compact() {
  if (in_pos_ > 0) {
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(in_pos_));
    in_pos_ = 0;
  }
}

asio::awaitable<bool> shadowsocks_stream::fill(std::size_t need) {
  while (in_.size() - in_pos_ < need) {
    if (in_pos_ > 0 && in_.size() + 64 * 1024 > in_.capacity()) compact();
    std::size_t have = in_.size();
    in_.resize(have + 64 * 1024);
    std::size_t got = co_await inner_->read_some(asio::buffer(in_.data() + have, 64 * 1024));
    in_.resize(have + got);
    if (got == 0) {
      if (in_.size() - in_pos_ == 0 && pending_len_ == 0) co_return false;
      throw std::system_error(asio::error::connection_reset, "stream ended inside a chunk");
    }
  }
  co_return true;
}

asio::awaitable<std::size_t> shadowsocks_stream::read_some(asio::mutable_buffer buf) {
  if (plain_pos_ == plain_.size()) {
    plain_.clear();
    plain_pos_ = 0;
    if (!dec_) {
      std::size_t salt = master_.size();
      if (!co_await fill(salt)) co_return 0;
      dec_ = std::make_unique<aead_cipher>(method_, master_, std::span<const std::uint8_t>(in_.data() + in_pos_, salt),
                                           false);
      in_pos_ += salt;
    }
    // Open every whole chunk already received (at least one).
    bool first = true;
    for (;;) {
      if (pending_len_ == 0) {
        if (in_.size() - in_pos_ < 2 + kTag) {
          if (!first) break;
          if (!co_await fill(2 + kTag)) co_return 0;
        }
        std::array<std::uint8_t, 2> hdr{};
        if (!dec_->open(in_.data() + in_pos_, 2, hdr.data()))
          throw std::system_error(asio::error::access_denied, "bad chunk");
        in_pos_ += 2 + kTag;
        pending_len_ = ((hdr[0] << 8) | hdr[1]) & kMaxPayload;
        if (pending_len_ == 0) throw std::system_error(asio::error::access_denied, "empty chunk");
      }
      if (in_.size() - in_pos_ < pending_len_ + kTag) {
        if (!first) break;
        co_await fill(pending_len_ + kTag);
      }
      std::size_t base = plain_.size();
      plain_.resize(base + pending_len_);
      if (!dec_->open(in_.data() + in_pos_, pending_len_, plain_.data() + base))
        throw std::system_error(asio::error::access_denied, "bad chunk");
      in_pos_ += pending_len_ + kTag;
      pending_len_ = 0;
      first = false;
      if (plain_.size() >= 64 * 1024) break;
    }
    if (in_pos_ == in_.size()) {
      in_.clear();
      in_pos_ = 0;
    }
  }
  std::size_t n = std::min(buf.size(), plain_.size() - plain_pos_);
  std::memcpy(buf.data(), plain_.data() + plain_pos_, n);
  plain_pos_ += n;
  co_return n;
}

asio::awaitable<void> shadowsocks_stream::shutdown_send() {
  if (!out_.empty()) {  // nothing was ever sent: still send the salt
    co_await inner_->write_all(asio::buffer(out_));
    out_.clear();
  }
  co_await inner_->shutdown_send();
}

void shadowsocks_stream::close() { inner_->close(); }

}  // namespace engine
