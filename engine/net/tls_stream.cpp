/*
 * Runs TLS over any stream by keeping OpenSSL away from the network: it reads ciphertext from one
 * memory BIO and writes it to another. feed() fills the first from the inner stream and flush()
 * drains the second into it. The other methods call OpenSSL, then feed or flush as it asks and try
 * again. Reads and writes may overlap as coroutines, but must not run on two threads at once,
 * since they share the SSL object and plain flags.
 */
#include "net/tls_stream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <asio/redirect_error.hpp>
#include <asio/use_awaitable.hpp>

namespace engine {

tls_stream::tls_stream(stream_ptr inner, ssl_st* ssl, asio::any_io_executor ex)
    : inner_(std::move(inner)),
      ssl_(ssl),
      wake_(ex, asio::steady_timer::time_point::max()),
      buf_(64 * 1024),
      wbuf_(64 * 1024) {
  rbio_ = BIO_new(BIO_s_mem());
  wbio_ = BIO_new(BIO_s_mem());
  // An empty input BIO then means "try again later" rather than end of file, so OpenSSL reports
  // WANT_READ and feed() is called.
  BIO_set_mem_eof_return(rbio_, -1);
  // The SSL object now owns both BIOs, and SSL_free releases them.
  SSL_set_bio(ssl_, rbio_, wbio_);
  SSL_set_connect_state(ssl_);
}

tls_stream::~tls_stream() { SSL_free(ssl_); }

void tls_stream::fail(int ret, const char* what) {
  // Must come before ERR_get_error, which removes the queue entry that SSL_get_error looks at.
  int err = SSL_get_error(ssl_, ret);
  std::string text = what;
  long vr = SSL_get_verify_result(ssl_);
  if (vr != X509_V_OK) {
    text += ": certificate verify failed: ";
    text += X509_verify_cert_error_string(vr);
  } else if (unsigned long e = ERR_get_error()) {
    char b[256];
    ERR_error_string_n(e, b, sizeof b);
    text += ": ";
    text += b;
  } else {
    text += ": TLS error " + std::to_string(err);
  }
  ERR_clear_error();
  throw std::system_error(asio::error::connection_aborted, text);
}

asio::awaitable<void> tls_stream::flush() {
  // Only one coroutine writes to the inner stream at a time, since a read can need to flush while
  // write_all() is suspended. Two writers would share wbuf_ and could send records out of order. A
  // cancel wakes all waiters, so each checks the flag again.
  while (writing_) {
    asio::error_code ec;
    co_await wake_.async_wait(asio::redirect_error(asio::use_awaitable, ec));
  }
  writing_ = true;
  try {
    // Also picks up bytes that were queued while the previous write was suspended.
    while (BIO_ctrl_pending(wbio_) > 0) {
      int n = BIO_read(wbio_, wbuf_.data(), static_cast<int>(wbuf_.size()));
      if (n <= 0) break;
      co_await inner_->write_all(asio::buffer(wbuf_.data(), static_cast<std::size_t>(n)));
    }
  } catch (...) {
    // Without this reset, coroutines waiting for their turn would wait forever after a failed
    // write.
    writing_ = false;
    wake_.cancel();
    throw;
  }
  writing_ = false;
  wake_.cancel();
}

asio::awaitable<bool> tls_stream::feed() {
  // Pending output goes first: during the handshake the peer answers only after it has our
  // message, so reading first could leave both sides waiting.
  if (BIO_ctrl_pending(wbio_) > 0) co_await flush();
  std::size_t n = co_await inner_->read_some(asio::buffer(buf_));
  if (n == 0) co_return false;
  BIO_write(rbio_, buf_.data(), static_cast<int>(n));
  co_return true;
}

asio::awaitable<void> tls_stream::handshake() {
  for (;;) {
    ERR_clear_error();
    int r = SSL_do_handshake(ssl_);
    if (r == 1) break;
    int err = SSL_get_error(ssl_, r);
    if (err == SSL_ERROR_WANT_READ) {
      if (!co_await feed()) throw std::system_error(asio::error::eof, "TLS handshake: connection closed");
    } else if (err == SSL_ERROR_WANT_WRITE) {
      co_await flush();
    } else {
      fail(r, "TLS handshake");
    }
  }
  // The client's last handshake message may still be in the output BIO when SSL_do_handshake
  // succeeds.
  co_await flush();
}

asio::awaitable<std::size_t> tls_stream::read_some(asio::mutable_buffer buf) {
  for (;;) {
    ERR_clear_error();
    auto* out = static_cast<unsigned char*>(buf.data());
    // SSL_read takes an int, so the size is capped at 1 GiB.
    const std::size_t room = std::min<std::size_t>(buf.size(), 1 << 30);
    int r = SSL_read(ssl_, out, static_cast<int>(room));
    if (r > 0) {
      // Every whole record already received, up to the buffer: fewer and
      // larger writes downstream.
      std::size_t got = static_cast<std::size_t>(r);
      while (got < room) {
        int more = SSL_read(ssl_, out + got, static_cast<int>(room - got));
        if (more <= 0) {
          ERR_clear_error();  // whatever stopped it shows again on the next read
          break;
        }
        got += static_cast<std::size_t>(more);
      }
      co_return got;
    }
    int err = SSL_get_error(ssl_, r);
    if (err == SSL_ERROR_ZERO_RETURN) co_return 0;
    if (err == SSL_ERROR_WANT_READ) {
      if (!co_await feed()) co_return 0;  // peer closed without close_notify
      continue;
    }
    if (err == SSL_ERROR_WANT_WRITE) {
      co_await flush();
      continue;
    }
    fail(r, "TLS read");
  }
}

asio::awaitable<void> tls_stream::write_all(asio::const_buffer buf) {
  const auto* p = static_cast<const unsigned char*>(buf.data());
  std::size_t n = buf.size();
  while (n > 0) {
    ERR_clear_error();
    // Encrypts into the memory BIO without suspending; nothing reaches the inner stream until the
    // flush after the loop.
    int r = SSL_write(ssl_, p, static_cast<int>(std::min<std::size_t>(n, 1 << 30)));
    if (r <= 0) fail(r, "TLS write");
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  co_await flush();
}

asio::awaitable<void> tls_stream::shutdown_send() {
  // Queues the close_notify alert, which must be flushed before the inner stream's sending side is
  // shut.
  SSL_shutdown(ssl_);
  co_await flush();
  co_await inner_->shutdown_send();
}

// Sends no close_notify; pending operations fail through the inner stream.
void tls_stream::close() { inner_->close(); }

}  // namespace engine
