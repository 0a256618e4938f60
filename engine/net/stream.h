// A byte stream that the engine relays: a TCP connection or a protocol
// layer over another stream.
#pragma once

#include <cstddef>
#include <memory>

#include <asio/awaitable.hpp>
#include <asio/buffer.hpp>

namespace engine {

class stream {
 public:
  virtual ~stream() = default;
  // Reads at least one byte; 0 at the end of the stream. Throws
  // std::system_error on failure.
  virtual asio::awaitable<std::size_t> read_some(asio::mutable_buffer buf) = 0;
  // Writes all bytes or throws.
  virtual asio::awaitable<void> write_all(asio::const_buffer buf) = 0;
  // Signals the end of what this side sends (half close where possible).
  virtual asio::awaitable<void> shutdown_send() = 0;
  // Closes at once; pending operations end with an error.
  virtual void close() = 0;
};

using stream_ptr = std::unique_ptr<stream>;

}  // namespace engine
