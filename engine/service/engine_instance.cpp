/*
 * Turns a parsed configuration and the options into live outbounds, a router, groups and
 * listeners. The constructor builds outbounds first, because the inbounds are handed the router
 * made from them. start binds the listeners before any loop thread runs, so a failure can be
 * undone on the calling thread. stop joins the threads before it destroys the inbounds and, last,
 * the event loops.
 */
#include "service/engine_instance.h"

#include <algorithm>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/strand.hpp>

#include "base/logger.h"
#include "outbound/block_outbound.h"
#include "outbound/direct_outbound.h"
#include "outbound/outbound_factory.h"

namespace engine {

engine_instance::engine_instance(const engine_config& cfg, const engine_options& opts,
                                 std::function<void()> on_groups_changed)
    : pool_(std::make_unique<io_pool>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u))),
      history_(std::make_shared<delay_history>()) {
  history_->on_change(std::move(on_groups_changed));
  build_outbounds(cfg, opts);
  build_inbounds(cfg, opts);
}

engine_instance::~engine_instance() { stop(); }

void engine_instance::build_outbounds(const engine_config& cfg, const engine_options& opts) {
  std::vector<group_manager::group_entry> entries;
  // Two passes: a group may name a member listed after it, so each outbound must exist before any
  // members are linked.
  for (const auto& c : cfg.outbounds) {
    if (c.is_group()) {
      auto g = std::make_shared<group_outbound>(c.tag, c.type, history_, c.tolerance_ms);
      outbounds_[c.tag] = g;
      entries.push_back({g, c.test_url, c.interval_s});
    } else {
      outbounds_[c.tag] = outbound_factory::make(c);
    }
  }
  for (const auto& c : cfg.outbounds) {
    if (!c.is_group()) continue;
    auto g = std::static_pointer_cast<group_outbound>(outbounds_[c.tag]);
    std::vector<std::string> tags = c.effective_members();
    std::vector<std::shared_ptr<outbound>> members;
    // at throws std::out_of_range for a tag that no outbound has, which ends construction. Without
    // a default member the first tag is selected, so the list must then not be empty.
    for (const auto& t : tags) members.push_back(outbounds_.at(t));
    g->set_members(std::move(members), c.default_member.empty() ? tags.front() : c.default_member);
  }

  // The proxy is the first found of: the outbound tagged "select", the final route, the first
  // group, the first node, and last the direct outbound. A first loop prefers the direct outbound
  // tagged "direct"; the second takes one with another tag.
  std::shared_ptr<outbound> proxy, direct, block;
  if (auto it = outbounds_.find("select"); it != outbounds_.end()) proxy = it->second;
  if (!proxy && !cfg.route_final.empty()) proxy = outbounds_.at(cfg.route_final);
  for (const auto& c : cfg.outbounds) {
    if (!proxy && c.is_group()) proxy = outbounds_[c.tag];
    if (!direct && c.type == "direct" && c.tag == "direct") direct = outbounds_[c.tag];
    if (!block && c.type == "block") block = outbounds_[c.tag];
  }
  for (const auto& c : cfg.outbounds) {
    if (!proxy && c.is_node()) proxy = outbounds_[c.tag];
    if (!direct && c.type == "direct") direct = outbounds_[c.tag];
  }
  if (!direct) direct = std::make_shared<direct_outbound>("direct");
  if (!block) block = std::make_shared<block_outbound>("block", "block");
  if (!proxy) proxy = direct;
  router_ = std::make_shared<router>(opts.rules, opts.bypass_lan, proxy, direct, block);
  groups_ =
      std::make_unique<group_manager>(std::move(entries), history_, opts.connection_test_url, opts.url_test_interval_s);
}

// An address that does not parse falls through to the next source instead of failing. The system
// resolver is the last resort, so there is a result in every case.
dns_upstream engine_instance::direct_resolver(const engine_config& cfg, const engine_options& opts) const {
  if (!opts.direct_dns.empty())
    if (auto u = dns_upstream::parse(opts.direct_dns)) return *u;
  if (const auto* s = cfg.find_dns_server("dns-direct"))
    if (auto u = dns_upstream::parse(s->address)) return *u;
  for (const auto& s : cfg.dns_servers)
    if (s.address != "local")
      if (auto u = dns_upstream::parse(s.address)) return *u;
  return dns_upstream::system();
}

// Unlike direct_resolver this does not fall back to the system resolver; nullopt tells the
// forwarder that no remote server is set.
std::optional<dns_upstream> engine_instance::remote_resolver(const engine_config& cfg,
                                                             const engine_options& opts) const {
  if (!opts.remote_dns.empty())
    if (auto u = dns_upstream::parse(opts.remote_dns)) return u;
  if (const auto* s = cfg.find_dns_server(cfg.dns_final.empty() ? "dns-remote" : cfg.dns_final))
    if (auto u = dns_upstream::parse(s->address)) return u;
  return std::nullopt;
}

void engine_instance::build_inbounds(const engine_config& cfg, const engine_options& opts) {
  auto listen = asio::ip::make_address(opts.allow_lan ? "0.0.0.0" : "127.0.0.1");
  for (const auto& in : cfg.inbounds) {
    if (in.type == "mixed") {
      // The option replaces the port of the first mixed inbound only. With the option at 7000 and
      // inbounds on 2080 and 2081, they listen on 7000 and 2081, and mixed_port_ reports 7000.
      std::uint16_t port = opts.mixed_port && mixed_.empty() ? opts.mixed_port : in.port;
      if (mixed_.empty()) mixed_port_ = port;
      mixed_.push_back(std::make_unique<mixed_inbound>(*pool_, in.tag.empty() ? "mixed" : in.tag,
                                                       asio::ip::tcp::endpoint(listen, port), router_));
    } else if (in.type == "direct") {
      std::uint16_t port = opts.local_dns_port && dns_.empty() ? opts.local_dns_port : in.port;
      auto fwd = std::make_shared<dns_forwarder>(direct_resolver(cfg, opts), remote_resolver(cfg, opts), router_);
      dns_.push_back(std::make_unique<dns_inbound>(*pool_, in.tag.empty() ? "direct" : in.tag, listen, port, fwd));
    }
  }
}

void engine_instance::start() {
  try {
    for (auto& m : mixed_) m->start();
    for (auto& d : dns_) d->start();
  } catch (...) {
    for (auto& m : mixed_) m->stop();
    for (auto& d : dns_) d->stop();
    // No loop thread runs yet, so handlers that the stop calls left ready on the first loop are
    // run here.
    pool_->first().poll();
    throw;
  }
  groups_->start(pool_->first().get_executor());
  pool_->run();
  running_ = true;
}

void engine_instance::stop() {
  // A null pool_ marks a finished stop, so the destructor may call this again after an explicit
  // stop.
  if (!pool_) return;
  history_->on_change(nullptr);
  pool_->stop();
  mixed_.clear();
  dns_.clear();
  pool_.reset();  // ends every connection still open
  running_ = false;
}

void engine_instance::url_test(const std::string& tag) {
  if (!pool_) return;
  asio::co_spawn(pool_->first(), groups_->test_group(tag), asio::detached);
}

}  // namespace engine
