/*
 * Turns the option record into the forms its users need: JSON for the engine, a reduced JSON for
 * logs, a one-line debugging text and a hash. Both JSON texts start from toJson, which asks the
 * nested rule, mux, TLS and warp records to encode themselves. A new field has to be added by hand
 * to toJson, toString and the hash, while the defaulted comparison picks it up by itself.
 */
#include "proxy_core/singbox/model/singbox_config_option.h"

#include <QStringList>

#include "proxy_core/singbox/model/interval_in_seconds_converter.h"
#include "proxy_core/singbox/model/json_text.h"

namespace proxy_core {

// Builds a fresh object on each call, so callers may alter the result without touching the record.
// ordered_json keeps keys in the order of insertion, which makes the order of the assignments
// below the order in the output; plain nlohmann::json would sort them by name. Enums go out as
// their keys, not as their C++ names.
nlohmann::ordered_json SingboxConfigOption::toJson() const {
  using json_text::toJson;
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["region"] = toJson(region);
  j["block-ads"] = blockAds;
  j["execute-config-as-is"] = executeConfigAsIs;
  j["log-level"] = enumKey(logLevel).toStdString();
  j["resolve-destination"] = resolveDestination;
  j["ipv6-mode"] = enumKey(ipv6Mode).toStdString();
  j["remote-dns-address"] = toJson(remoteDnsAddress);
  j["remote-dns-domain-strategy"] = enumKey(remoteDnsDomainStrategy).toStdString();
  j["direct-dns-address"] = toJson(directDnsAddress);
  j["direct-dns-domain-strategy"] = enumKey(directDnsDomainStrategy).toStdString();
  j["mixed-port"] = mixedPort;
  j["tproxy-port"] = tproxyPort;
  j["local-dns-port"] = localDnsPort;
  j["tun-implementation"] = enumKey(tunImplementation).toStdString();
  j["mtu"] = mtu;
  j["strict-route"] = strictRoute;
  j["connection-test-url"] = toJson(connectionTestUrl);
  // The field counts milliseconds, 600000 by default, so it goes through the converter instead of
  // being written as a raw count.
  j["url-test-interval"] = IntervalInSecondsConverter::toJson(urlTestInterval);
  j["enable-clash-api"] = enableClashApi;
  j["clash-api-port"] = clashApiPort;
  j["enable-tun"] = enableTun;
  j["enable-tun-service"] = enableTunService;
  j["set-system-proxy"] = setSystemProxy;
  j["bypass-lan"] = bypassLan;
  j["allow-connection-from-lan"] = allowConnectionFromLan;
  j["enable-fake-dns"] = enableFakeDns;
  j["enable-dns-routing"] = enableDnsRouting;
  j["independent-dns-cache"] = independentDnsCache;
  // Created as an array explicitly so that a record without rules yields [] and not null. The
  // rules keep their order in the vector.
  nlohmann::ordered_json ruleArray = nlohmann::ordered_json::array();
  for (const auto& r : rules) ruleArray.push_back(r.toJson());
  j["rules"] = std::move(ruleArray);
  j["mux"] = mux.toJson();
  j["tls-tricks"] = tlsTricks.toJson();
  j["warp"] = warp.toJson();
  j["warp2"] = warp2.toJson();
  return j;
}

// dump without an argument adds no line breaks or indentation. The credentials stay in this text,
// unlike in format.
QString SingboxConfigOption::toJsonText() const { return QString::fromStdString(toJson().dump()); }

// Works on its own copy of the JSON, so the record and the text sent to the engine keep the
// removed values.
QString SingboxConfigOption::format() const {
  auto j = toJson();
  // Two records times three keys gives six removals. Erasing a key that is not there does nothing.
  // A new credential in the warp JSON has to be added to this list, or it will appear in the log
  // text.
  for (const char* record : {"warp", "warp2"})
    for (const char* secret : {"wireguard-config", "license-key", "access-token"}) j[record].erase(secret);
  return QString::fromStdString(j.dump(2));
}

QString SingboxConfigOption::toString() const {
  using json_text::boolText;
  QStringList ruleTexts;
  for (const auto& r : rules) ruleTexts << r.toString();
  // Parts are collected and joined instead of being filled into one pattern, so a "%1" inside an
  // address or URL is copied as it stands. Names here are those of the C++ fields, and the
  // interval is shown in milliseconds: 600 seconds prints as "600000ms".
  QStringList f;
  f << QStringLiteral("region: ") + region << QStringLiteral("blockAds: ") + boolText(blockAds)
    << QStringLiteral("executeConfigAsIs: ") + boolText(executeConfigAsIs)
    << QStringLiteral("logLevel: ") + enumToString(logLevel)
    << QStringLiteral("resolveDestination: ") + boolText(resolveDestination)
    << QStringLiteral("ipv6Mode: ") + enumToString(ipv6Mode) << QStringLiteral("remoteDnsAddress: ") + remoteDnsAddress
    << QStringLiteral("remoteDnsDomainStrategy: ") + enumToString(remoteDnsDomainStrategy)
    << QStringLiteral("directDnsAddress: ") + directDnsAddress
    << QStringLiteral("directDnsDomainStrategy: ") + enumToString(directDnsDomainStrategy)
    << QStringLiteral("mixedPort: ") + QString::number(mixedPort)
    << QStringLiteral("tproxyPort: ") + QString::number(tproxyPort)
    << QStringLiteral("localDnsPort: ") + QString::number(localDnsPort)
    << QStringLiteral("tunImplementation: ") + enumToString(tunImplementation)
    << QStringLiteral("mtu: ") + QString::number(mtu) << QStringLiteral("strictRoute: ") + boolText(strictRoute)
    << QStringLiteral("connectionTestUrl: ") + connectionTestUrl
    << QStringLiteral("urlTestInterval: ") + QString::number(urlTestInterval.count()) + QStringLiteral("ms")
    << QStringLiteral("enableClashApi: ") + boolText(enableClashApi)
    << QStringLiteral("clashApiPort: ") + QString::number(clashApiPort)
    << QStringLiteral("enableTun: ") + boolText(enableTun)
    << QStringLiteral("enableTunService: ") + boolText(enableTunService)
    << QStringLiteral("setSystemProxy: ") + boolText(setSystemProxy)
    << QStringLiteral("bypassLan: ") + boolText(bypassLan)
    << QStringLiteral("allowConnectionFromLan: ") + boolText(allowConnectionFromLan)
    << QStringLiteral("enableFakeDns: ") + boolText(enableFakeDns)
    << QStringLiteral("enableDnsRouting: ") + boolText(enableDnsRouting)
    << QStringLiteral("independentDnsCache: ") + boolText(independentDnsCache)
    << QStringLiteral("rules: [") + ruleTexts.join(QStringLiteral(", ")) + QLatin1Char(']')
    << QStringLiteral("mux: ") + mux.toString() << QStringLiteral("tlsTricks: ") + tlsTricks.toString()
    << QStringLiteral("warp: ") + warp.toString() << QStringLiteral("warp2: ") + warp2.toString();
  return QStringLiteral("SingboxConfigOption(") + f.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace proxy_core

// Feeds in the same fields that the defaulted operator== compares, so equal records get equal
// hashes. A field left out here would only cause more collisions, but one that equality ignores
// must not be added. The interval is passed as its millisecond count in a fixed-width integer.
std::size_t std::hash<proxy_core::SingboxConfigOption>::operator()(
    const proxy_core::SingboxConfigOption& o) const noexcept {
  return proxy_core::HashCombine()
      .add(o.region)
      .add(o.blockAds)
      .add(o.executeConfigAsIs)
      .add(o.logLevel)
      .add(o.resolveDestination)
      .add(o.ipv6Mode)
      .add(o.remoteDnsAddress)
      .add(o.remoteDnsDomainStrategy)
      .add(o.directDnsAddress)
      .add(o.directDnsDomainStrategy)
      .add(o.mixedPort)
      .add(o.tproxyPort)
      .add(o.localDnsPort)
      .add(o.tunImplementation)
      .add(o.mtu)
      .add(o.strictRoute)
      .add(o.connectionTestUrl)
      .add(static_cast<std::int64_t>(o.urlTestInterval.count()))
      .add(o.enableClashApi)
      .add(o.clashApiPort)
      .add(o.enableTun)
      .add(o.enableTunService)
      .add(o.setSystemProxy)
      .add(o.bypassLan)
      .add(o.allowConnectionFromLan)
      .add(o.enableFakeDns)
      .add(o.enableDnsRouting)
      .add(o.independentDnsCache)
      .add(o.rules)
      .add(o.mux)
      .add(o.tlsTricks)
      .add(o.warp)
      .add(o.warp2)
      .value();
}
