// A TLS connection (OpenSSL over memory BIOs) on top of another stream.
#pragma once

#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/steady_timer.hpp>

#include "net/stream.h"

struct ssl_st;
struct bio_st;

namespace engine {

class tls_stream final : public stream {
 public:
  tls_stream(stream_ptr inner, ssl_st* ssl, asio::any_io_executor ex);  // takes the SSL object
  ~tls_stream() override;

  asio::awaitable<void> handshake();
  asio::awaitable<std::size_t> read_some(asio::mutable_buffer buf) override;
  asio::awaitable<void> write_all(asio::const_buffer buf) override;
  asio::awaitable<void> shutdown_send() override;
  void close() override;

 private:
  asio::awaitable<void> flush();
  asio::awaitable<bool> feed();  // false at the end of the inner stream
  [[noreturn]] void fail(int ret, const char* what);

  stream_ptr inner_;
  ssl_st* ssl_;
  bio_st* rbio_ = nullptr;
  bio_st* wbio_ = nullptr;
  bool writing_ = false;
  asio::steady_timer wake_;
  std::vector<unsigned char> buf_;
  std::vector<unsigned char> wbuf_;
};

}  // namespace engine
