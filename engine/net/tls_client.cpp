/*
 * Prepares one OpenSSL context from the options and makes client connections from it. The
 * constructor sets up trust, verification and ALPN, which all connections share; handshake() adds
 * the server name to a new SSL object, hands it to a tls_stream and returns that stream once the
 * handshake is done.
 */
#include "net/tls_client.h"

#include <stdexcept>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <asio/ip/address.hpp>
#include <asio/this_coro.hpp>

#include "net/tls_stream.h"

namespace engine {

namespace {

// The store takes its own reference to each certificate, so ours is freed here. The loop ends when
// no further certificate can be read, which leaves an error in OpenSSL's queue; it is cleared so
// that a later TLS call does not report it.
void add_pem(X509_STORE* store, BIO* bio) {
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(store, cert);
    X509_free(cert);
  }
  ERR_clear_error();
}

}  // namespace

tls_client::tls_client(tls_options options) : options_(std::move(options)) {
  ctx_ = SSL_CTX_new(TLS_client_method());
  if (!ctx_) throw std::runtime_error("TLS: cannot create a context");
  SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
  if (!options_.insecure) {
    SSL_CTX_set_default_verify_paths(ctx_);
    X509_STORE* store = SSL_CTX_get_cert_store(ctx_);
    if (!options_.ca_file.empty()) {
      BIO* bio = BIO_new_file(options_.ca_file.c_str(), "r");
      if (!bio) {
        // The destructor does not run when a constructor throws, so the context is freed by hand.
        SSL_CTX_free(ctx_);
        throw std::runtime_error("TLS: cannot read certificate file \"" + options_.ca_file + "\"");
      }
      add_pem(store, bio);
      BIO_free(bio);
    }
    if (!options_.ca_pem.empty()) {
      BIO* bio = BIO_new_mem_buf(options_.ca_pem.data(), static_cast<int>(options_.ca_pem.size()));
      add_pem(store, bio);
      BIO_free(bio);
    }
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
  } else {
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_NONE, nullptr);
  }
  if (!options_.alpn.empty()) {
    // ALPN wants each name prefixed with its length in one byte: "h2" and "http/1.1" become 2,
    // "h2", 8, "http/1.1".
    std::string wire;
    for (const auto& a : options_.alpn) {
      wire += static_cast<char>(a.size());
      wire += a;
    }
    SSL_CTX_set_alpn_protos(ctx_, reinterpret_cast<const unsigned char*>(wire.data()),
                            static_cast<unsigned>(wire.size()));
  }
}

tls_client::~tls_client() { SSL_CTX_free(ctx_); }

asio::awaitable<stream_ptr> tls_client::handshake(stream_ptr inner) const {
  SSL* ssl = SSL_new(ctx_);
  if (!ssl) throw std::runtime_error("TLS: cannot create a session");
  const std::string& name = options_.server_name;
  asio::error_code ec;
  auto ip = asio::ip::make_address(name, ec);
  bool is_ip = !ec;
  // SNI carries host names only, so an IP address is never sent.
  if (!name.empty() && !is_ip) SSL_set_tlsext_host_name(ssl, name.c_str());
  if (!options_.insecure && !name.empty()) {
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    // Refuses certificate names with a wildcard inside a label, such as "w*.example.com".
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (is_ip)
      X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str());
    else
      X509_VERIFY_PARAM_set1_host(param, name.c_str(), name.size());
  }
  // From here the stream owns ssl and frees it, also when the handshake throws.
  auto s = std::make_unique<tls_stream>(std::move(inner), ssl, co_await asio::this_coro::executor);
  co_await s->handshake();
  co_return s;
}

asio::awaitable<stream_ptr> tls_client::wrap(stream_ptr inner, tls_options options) {
  // The client is destroyed when this returns, yet the stream stays usable: its SSL object holds
  // its own reference to the context.
  tls_client c(std::move(options));
  co_return co_await c.handshake(std::move(inner));
}

}  // namespace engine
