/*
 * Pins the JSON record in which the options reach the engine, along with the texts meant for logs.
 * toJson gives the record, toJsonText puts it on one line with the credentials included, and
 * format indents it and leaves them out; toString is a separate debug form that must not show them
 * either. The last test covers the enums, whose keys are what the JSON carries, while their names
 * serve the text forms.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "proxy_core/singbox/model/domain_strategy.h"
#include "proxy_core/singbox/model/proxy_type.h"
#include "proxy_core/singbox/model/region.h"
#include "proxy_core/singbox/model/service_mode.h"
#include "proxy_core/singbox/model/singbox_config_option.h"
#include "runtime/error_text.h"

using namespace proxy_core;
using nlohmann::ordered_json;

namespace {

// Laid out for reading: the test parses and dumps it again, so its spacing does not matter but its
// key order does. A new option needs its line here at the right place, and the count of 33 in the
// tests changes with it.
const char* kDefaultRecord = R"({
  "region": "other",
  "block-ads": false,
  "execute-config-as-is": false,
  "log-level": "warn",
  "resolve-destination": false,
  "ipv6-mode": "ipv4_only",
  "remote-dns-address": "udp://1.1.1.1",
  "remote-dns-domain-strategy": "",
  "direct-dns-address": "1.1.1.1",
  "direct-dns-domain-strategy": "",
  "mixed-port": 12334,
  "tproxy-port": 12335,
  "local-dns-port": 16450,
  "tun-implementation": "mixed",
  "mtu": 9000,
  "strict-route": true,
  "connection-test-url": "",
  "url-test-interval": 600,
  "enable-clash-api": true,
  "clash-api-port": 16756,
  "enable-tun": false,
  "enable-tun-service": false,
  "set-system-proxy": true,
  "bypass-lan": false,
  "allow-connection-from-lan": false,
  "enable-fake-dns": false,
  "enable-dns-routing": true,
  "independent-dns-cache": true,
  "rules": [{"rule-set-url": null, "domains": null, "ip": null, "port": null, "protocol": null,
             "network": "", "outbound": "proxy"}],
  "mux": {"enable": false, "padding": false, "max-streams": 8, "protocol": "h2mux"},
  "tls-tricks": {"enable-fragment": false, "fragment-size": "10-30", "fragment-sleep": "2-8",
                 "mixed-sni-case": false, "enable-padding": false, "padding-size": "1-1500"},
  "warp": {"enable": false, "mode": "proxy_over_warp", "wireguard-config": "", "license-key": "",
           "account-id": "", "access-token": "", "clean-ip": "auto", "clean-port": 0, "noise": "1-3",
           "noise-size": "10-30", "noise-delay": "10-30", "noise-mode": "m6"},
  "warp2": {"enable": false, "mode": "proxy_over_warp", "wireguard-config": "", "license-key": "",
            "account-id": "", "access-token": "", "clean-ip": "auto", "clean-port": 0, "noise": "1-3",
            "noise-size": "10-30", "noise-delay": "10-30", "noise-mode": "m6"}
})";

// The credentials all contain SECRET, so one search finds a leak, and the final digit tells warp
// from warp2. The account id has no such mark because format is expected to keep it.
SingboxConfigOption withSecrets() {
  SingboxConfigOption o;
  o.warp.wireguardConfig = "WG-SECRET-1";
  o.warp.licenseKey = "LICENSE-SECRET-1";
  o.warp.accessToken = "TOKEN-SECRET-1";
  o.warp.accountId = "account-1";
  o.warp2.wireguardConfig = "WG-SECRET-2";
  o.warp2.licenseKey = "LICENSE-SECRET-2";
  o.warp2.accessToken = "TOKEN-SECRET-2";
  return o;
}

}  // namespace

TEST(SingboxConfigOptionTest, DefaultRecordGivesTheGoldenJsonInKeyOrder) {
  const SingboxConfigOption option;
  // Compared as compact text, so key order counts.
  EXPECT_EQ(option.toJsonText().toStdString(), ordered_json::parse(kDefaultRecord).dump());
  EXPECT_EQ(option.toJson().size(), 33u);
  EXPECT_EQ(option.toJson().items().begin().key(), "region");
}

TEST(SingboxConfigOptionTest, IntervalIsWholeSecondsWithFractionsCut) {
  SingboxConfigOption o;
  // 90,900 ms are 90.9 seconds; rounding would give 91 where 90 is wanted.
  o.urlTestInterval = std::chrono::milliseconds(90'900);
  EXPECT_EQ(o.toJson()["url-test-interval"], 90);
  // An interval below one second comes out as 0.
  o.urlTestInterval = std::chrono::milliseconds(999);
  EXPECT_EQ(o.toJson()["url-test-interval"], 0);
}

TEST(SingboxConfigOptionTest, ValuesReachTheirKeys) {
  SingboxConfigOption o;
  o.remoteDnsDomainStrategy = DomainStrategy::preferIpv6;
  o.logLevel = singbox::LogLevel::panic;
  o.tunImplementation = TunImplementation::gvisor;
  o.mux.protocol = MuxProtocol::yamux;
  // With the minimum absent only the maximum is written, giving "99".
  o.tlsTricks.paddingSize = {std::nullopt, 99};
  o.warp2.mode = WarpDetourMode::warpOverProxy;
  // An empty range replaces the default of 1-3 and is sent as an empty string; the key stays in
  // the record.
  o.warp2.noise = {};
  // The assignment replaces the single default rule, so two rules are expected below and not
  // three.
  o.rules = {SingboxRule{.domains = "full:a.example"}, SingboxRule{.outbound = RuleOutbound::block}};
  const auto j = o.toJson();
  EXPECT_EQ(j["remote-dns-domain-strategy"], "prefer_ipv6");
  EXPECT_EQ(j["log-level"], "panic");
  EXPECT_EQ(j["tun-implementation"], "gvisor");
  EXPECT_EQ(j["mux"]["protocol"], "yamux");
  EXPECT_EQ(j["tls-tricks"]["padding-size"], "99");
  EXPECT_EQ(j["warp2"]["mode"], "warp_over_proxy");
  EXPECT_EQ(j["warp2"]["noise"], "");
  ASSERT_EQ(j["rules"].size(), 2u);
  EXPECT_EQ(j["rules"][0]["domains"], "full:a.example");
  EXPECT_EQ(j["rules"][1]["outbound"], "block");
}

TEST(SingboxConfigOptionTest, FormatLeavesOutTheWarpCredentialsButSendsThem) {
  const auto o = withSecrets();
  const QString text = o.format();
  // The key names are searched for as well as the values, so a credential must be dropped together
  // with its key, not just blanked.
  for (const char* secret :
       {"WG-SECRET", "LICENSE-SECRET", "TOKEN-SECRET", "wireguard-config", "license-key", "access-token"})
    EXPECT_FALSE(text.contains(secret)) << secret;
  EXPECT_TRUE(text.contains("\n  \"region\": \"other\""));  // indented by two
  EXPECT_TRUE(text.contains("account-1"));
  const auto logged = ordered_json::parse(text.toStdString());
  EXPECT_EQ(logged.size(), 33u);
  // A full warp record has 12 keys; without the three credentials 9 remain. The top level keeps
  // all its 33.
  EXPECT_EQ(logged["warp"].size(), 9u);

  // The text sent must still carry the credentials, or leaving them out of the log would also keep
  // them from the engine.
  const auto sent = ordered_json::parse(o.toJsonText().toStdString());
  EXPECT_EQ(sent["warp"]["license-key"], "LICENSE-SECRET-1");
  EXPECT_EQ(sent["warp2"]["access-token"], "TOKEN-SECRET-2");
  EXPECT_EQ(o.toJsonText().indexOf('\n'), -1);

  const QString debugText = o.toString();
  EXPECT_TRUE(debugText.startsWith("SingboxConfigOption(region: other, blockAds: false"));
  EXPECT_FALSE(debugText.contains("SECRET"));
}

TEST(SingboxConfigOptionTest, EqualityAndHashCoverNestedFields) {
  SingboxConfigOption a, b;
  EXPECT_EQ(a, b);
  // Equal options must hash alike. The unequal pairs below are compared without hashes, since
  // different values may share one.
  EXPECT_EQ(std::hash<SingboxConfigOption>{}(a), std::hash<SingboxConfigOption>{}(b));
  // The field sits inside a nested record, so a comparison of the top-level fields alone would
  // miss it.
  b.warp2.licenseKey = "x";
  EXPECT_NE(a, b);
  // Undoes the key change, so the added rule alone makes the next difference.
  b = a;
  b.rules.push_back(SingboxRule{});
  EXPECT_NE(a, b);
}

TEST(SingboxEnumTest, KeysNamesAndTextForms) {
  // An enum's key and its name are separate: tun has the key "vpn", and tunService is found under
  // "vpn-service".
  EXPECT_EQ(enumKey(ServiceMode::tun), "vpn");
  EXPECT_EQ(enumFromKey<ServiceMode>(u"vpn-service"), ServiceMode::tunService);
  // The enumerator has an underscore because auto is a C++ keyword. Its name comes without it, and
  // its key is empty, so an empty strategy in the JSON is a real choice.
  EXPECT_EQ(enumKey(DomainStrategy::auto_), "");
  EXPECT_EQ(enumName(DomainStrategy::auto_), "auto");
  EXPECT_EQ(enumToString(IPv6Mode::prefer), "IPv6Mode.prefer");
  EXPECT_EQ(enumKey(IPv6Mode::prefer), "prefer_ipv6");
  EXPECT_EQ(enumFromName<Region>(u"af"), Region::af);
  // An unknown name gives no value, neither a default nor an exception, so the caller has to
  // handle that case.
  EXPECT_EQ(enumFromName<Region>(u"xx"), std::nullopt);
  EXPECT_EQ(enumToString(singbox::LogLevel::warn), "LogLevel.warn");
  // Adding or removing a proxy type changes this count, so the number must be updated along with
  // the enum.
  EXPECT_EQ(enumCount<ProxyType>(), 22u);
}
