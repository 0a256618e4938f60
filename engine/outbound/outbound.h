// Something a connection can leave through: a node, a group or a sink.
#pragma once

#include <string>

#include <asio/awaitable.hpp>

#include "net/destination.h"
#include "net/stream.h"

namespace engine {

class outbound {
 public:
  outbound(std::string tag, std::string type) : tag_(std::move(tag)), type_(std::move(type)) {}
  virtual ~outbound() = default;

  const std::string& tag() const { return tag_; }
  const std::string& type() const { return type_; }

  // Opens a stream to dst through this outbound; throws on failure.
  virtual asio::awaitable<stream_ptr> dial(const destination& dst) = 0;

 private:
  std::string tag_;
  std::string type_;
};

}  // namespace engine
