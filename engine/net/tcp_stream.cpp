/*
 * Implements the stream interface directly on a TCP socket, translating asio's results into the
 * interface's rules: end of file becomes a count of 0, other read and write errors become
 * exceptions.
 */
#include "net/tcp_stream.h"

#include <asio/redirect_error.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

namespace engine {

asio::awaitable<std::size_t> tcp_stream::read_some(asio::mutable_buffer buf) {
  asio::error_code ec;
  std::size_t n = co_await socket_.async_read_some(buf, asio::redirect_error(asio::use_awaitable, ec));
  if (ec == asio::error::eof) co_return 0;
  if (ec) throw std::system_error(ec);
  co_return n;
}

asio::awaitable<void> tcp_stream::write_all(asio::const_buffer buf) {
  co_await asio::async_write(socket_, buf, asio::use_awaitable);
}

asio::awaitable<void> tcp_stream::shutdown_send() {
  // The error is dropped: the peer may already have closed the connection.
  asio::error_code ec;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
  co_return;
}

void tcp_stream::close() {
  asio::error_code ec;
  socket_.close(ec);
}

}  // namespace engine
