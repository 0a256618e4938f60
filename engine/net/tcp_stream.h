/*
 * Declares the stream that owns a connected TCP socket, the bottom layer on which protocol layers
 * such as TLS can be stacked.
 */
#pragma once

#include <asio/ip/tcp.hpp>

#include "net/stream.h"

namespace engine {

class tcp_stream final : public stream {
 public:
  explicit tcp_stream(asio::ip::tcp::socket s) : socket_(std::move(s)) {}

  asio::awaitable<std::size_t> read_some(asio::mutable_buffer buf) override;
  asio::awaitable<void> write_all(asio::const_buffer buf) override;
  asio::awaitable<void> shutdown_send() override;
  void close() override;

  // The reference is valid only while this stream exists.
  asio::ip::tcp::socket& socket() { return socket_; }

 private:
  asio::ip::tcp::socket socket_;
};

}  // namespace engine
