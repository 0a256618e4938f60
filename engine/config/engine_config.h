// The engine configuration document, read and checked.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json_value.h"
#include "base/log_level.h"

namespace engine {

struct tls_config {
  bool enabled = false;
  std::string server_name;
  bool insecure = false;
  std::string certificate_path;  // extra trusted certificates (PEM file)
  std::string certificate;       // extra trusted certificates (PEM text)
  std::vector<std::string> alpn;
};

struct outbound_config {
  std::string type;
  std::string tag;
  std::string server;
  std::uint16_t server_port = 0;
  std::string method;                   // shadowsocks
  std::string password;                 // shadowsocks, trojan, socks, http
  std::string username;                 // socks, http
  tls_config tls;                       // trojan, http
  std::vector<std::string> members;     // selector, urltest
  std::string default_member;           // selector
  std::string test_url;                 // urltest
  std::int64_t interval_s = 0;          // urltest
  std::int64_t tolerance_ms = 50;       // urltest
  bool implicit = false;                // the "auto" group the engine adds
  bool auto_first = false;              // selector: "auto" leads its members
  std::vector<std::size_t> member_ids;  // group: members' places in outbounds

  // The members as the engine uses them: "auto" first where it leads.
  std::vector<std::string> effective_members() const;

  bool is_node() const;
  bool is_group() const { return type == "selector" || type == "urltest"; }
};

struct inbound_config {
  std::string type;
  std::string tag;
  std::string listen;
  std::uint16_t port = 0;
};

struct dns_server_config {
  std::string tag;
  std::string address;
  std::string address_resolver;
  std::string detour;
};

struct log_config {
  std::optional<log_level> level;
  std::string output;
  bool timestamp = true;
  bool disabled = false;
};

struct engine_config {
  log_config log;
  std::vector<dns_server_config> dns_servers;
  std::string dns_final;
  std::vector<inbound_config> inbounds;
  std::vector<outbound_config> outbounds;
  std::string route_final;
  // Rule sets that rules name but nothing declares: no rule-set file exists
  // here, so those rules match nothing.
  std::vector<std::string> missing_rule_sets;
  json_value document;  // the checked document as read

  // Reads and checks a configuration text; the error names the path in the
  // document and the reason.
  static std::expected<engine_config, std::string> parse(std::string_view text);

  const outbound_config* find_outbound(std::string_view tag) const;
  const dns_server_config* find_dns_server(std::string_view tag) const;
  void add_outbound(outbound_config o);

 private:
  struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using index_map = std::unordered_map<std::string, std::size_t, text_hash, std::equal_to<>>;
  index_map outbound_index_;
  index_map dns_index_;
};

// The outbound types this engine carries.
bool supported_outbound_type(std::string_view type);
// "10s", "3m", "1h30m", "500ms"; nullopt when malformed.
std::optional<std::int64_t> parse_duration_ms(std::string_view text);

}  // namespace engine
