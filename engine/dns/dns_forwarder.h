// Answers one DNS query: names that the routing sends through the proxy go
// over TCP through the proxy group to the remote resolver; all others go
// straight to the direct resolver.
#pragma once

#include <memory>
#include <span>
#include <string>

#include <asio/awaitable.hpp>

#include "dns/dns_upstream.h"
#include "route/router.h"

namespace engine {

class dns_forwarder {
 public:
  dns_forwarder(dns_upstream direct, std::optional<dns_upstream> remote, std::shared_ptr<router> r);

  // Never throws: failures give a SERVFAIL answer.
  asio::awaitable<std::string> exchange(std::span<const std::uint8_t> query);

 private:
  asio::awaitable<std::string> over_udp(const dns_upstream& up, std::span<const std::uint8_t> q);
  asio::awaitable<std::string> over_stream(stream& s, std::span<const std::uint8_t> q);

  dns_upstream direct_;
  std::optional<dns_upstream> remote_;
  std::shared_ptr<router> router_;
};

}  // namespace engine
