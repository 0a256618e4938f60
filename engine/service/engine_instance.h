// One running configuration: its threads, inbounds, outbounds, routing and
// groups. Made by start and restart, ended by stop.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/engine_config.h"
#include "config/engine_options.h"
#include "group/group_manager.h"
#include "inbound/dns_inbound.h"
#include "inbound/mixed_inbound.h"
#include "service/io_pool.h"

namespace engine {

class engine_instance {
 public:
  engine_instance(const engine_config& cfg, const engine_options& opts, std::function<void()> on_groups_changed);
  ~engine_instance();

  // Binds the inbounds and starts the threads; throws std::runtime_error
  // with the reason.
  void start();
  void stop();

  std::string groups_json() const { return groups_->report_json(); }
  bool has_group(const std::string& tag) const { return groups_->has_group(tag); }
  void url_test(const std::string& tag);
  std::uint16_t mixed_port() const { return mixed_port_; }

 private:
  void build_outbounds(const engine_config& cfg, const engine_options& opts);
  void build_inbounds(const engine_config& cfg, const engine_options& opts);
  dns_upstream direct_resolver(const engine_config& cfg, const engine_options& opts) const;
  std::optional<dns_upstream> remote_resolver(const engine_config& cfg, const engine_options& opts) const;

  std::unique_ptr<io_pool> pool_;
  std::shared_ptr<delay_history> history_;
  std::map<std::string, std::shared_ptr<outbound>> outbounds_;
  std::shared_ptr<router> router_;
  std::unique_ptr<group_manager> groups_;
  std::vector<std::unique_ptr<mixed_inbound>> mixed_;
  std::vector<std::unique_ptr<dns_inbound>> dns_;
  std::uint16_t mixed_port_ = 0;
  bool running_ = false;
};

}  // namespace engine
