// TLS client layer over any stream: SNI, ALPN and certificate checks
// against the system's trust store (plus extra certificates), unless the
// configuration asks for insecure.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "net/stream.h"

struct ssl_ctx_st;

namespace engine {

struct tls_options {
  std::string server_name;
  bool insecure = false;
  std::string ca_file;  // PEM file of extra trusted certificates
  std::string ca_pem;   // PEM text of extra trusted certificates
  std::vector<std::string> alpn;
};

class tls_client {
 public:
  explicit tls_client(tls_options options);  // throws std::runtime_error
  ~tls_client();
  tls_client(const tls_client&) = delete;
  tls_client& operator=(const tls_client&) = delete;

  asio::awaitable<stream_ptr> handshake(stream_ptr inner) const;
  static asio::awaitable<stream_ptr> wrap(stream_ptr inner, tls_options options);

 private:
  tls_options options_;
  ssl_ctx_st* ctx_ = nullptr;
};

}  // namespace engine
