// Proxy settings kept in a JSON file: a stand-in desktop for tests and for
// systems whose proxy setting is a file that other tools read.
#pragma once

#include "sysproxy/proxy_backend.h"

namespace engine {

class file_backend final : public proxy_backend {
 public:
  explicit file_backend(std::string path) : path_(std::move(path)) {}
  std::string name() const override { return "file:" + path_; }
  std::optional<proxy_settings> read(const proxy_settings& keys) override;
  bool write(const proxy_settings& values) override;
  proxy_settings desired(std::uint16_t port) override;

 private:
  std::string path_;
};

}  // namespace engine
