/*
 * Declares the settings that feed the engine's option record, each as a static provider with a
 * stored key, a default and, where needed, a validator or a pair of conversions to and from the
 * stored type. Plain settings live in the preferences store, while credentials go through
 * CredentialOptionNotifier, whose value arrives asynchronously. The record itself is not saved
 * here: singboxConfigOptions computes it by calling assembleSingboxConfigOption, so a new option
 * has to be taken up there too before it can reach the engine. A key identifies values already
 * saved by users, so changing one makes the old value unreachable.
 */
#pragma once

#include <QString>
#include <chrono>
#include <vector>

#include "proxy_core/core/preferences/preferences_notifier.h"
#include "proxy_core/features/config_option/credential_option_notifier.h"
#include "proxy_core/features/config_option/option_stored_forms.h"
#include "proxy_core/singbox/model/domain_strategy.h"
#include "proxy_core/singbox/model/ipv6_mode.h"
#include "proxy_core/singbox/model/log_level.h"
#include "proxy_core/singbox/model/mux_protocol.h"
#include "proxy_core/singbox/model/region.h"
#include "proxy_core/singbox/model/service_mode.h"
#include "proxy_core/singbox/model/singbox_config_option.h"
#include "proxy_core/singbox/model/singbox_rule.h"
#include "proxy_core/singbox/model/tun_implementation.h"
#include "proxy_core/singbox/model/warp_detour_mode.h"
#include "proxy_core/utils/optional_range.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// The default connectivity-check address is a setting kept outside the code.
QString defaultConnectionTestUrl();
// Passed by address as the validator of connectionTestUrl, so it has to stay a plain function from
// const QString& to bool.
bool isConnectionTestUrl(const QString& text);

// Computes the value of singboxConfigOptions. It is a task, which lets it await the credential
// options, whose values are asynchronous.
rt::Task<SingboxConfigOption> assembleSingboxConfigOption(rt::Ref& ref);

// Every engine option as a persisted setting, in the order of the option
// record. Watch one for its value; call update() on its holder to write it.
class ConfigOptions {
  // T is the type the program works with and P the type kept in the store. With P left out both
  // are the same and no conversion is needed, as for Text, Flag and Int; a Range is stored as a
  // QString.
  template <class T, class P = T>
  using Pref = PreferencesNotifier<T, P>;
  using Text = Pref<QString>;
  using Flag = Pref<bool>;
  using Int = Pref<qint64>;
  using Range = Pref<OptionalRange, QString>;

  // A port setting checked by isPortNumber. The key goes through fromLatin1, so it must not
  // contain characters outside Latin-1.
  static Int::Provider port(const char* key, qint64 fallback) {
    return Int::create(QString::fromLatin1(key), fallback, {.validator = &option_forms::isPortNumber});
  }
  // allowEmpty is passed on to the parser: true for the three warpNoise ranges, which may be left
  // open, and false for the TLS ranges.
  static Range::Provider range(const char* key, OptionalRange fallback, bool allowEmpty) {
    return Range::create(QString::fromLatin1(key), fallback, option_forms::range(allowEmpty));
  }
  // Takes no fallback, because a credential with nothing stored reads as the empty text.
  static CredentialOptionNotifier::Provider credential(const char* key) {
    return CredentialOptionNotifier::create(QString::fromLatin1(key));
  }

 public:
  // systemProxy is given twice: first as the value when nothing is stored, then as what an
  // unrecognised stored key reads as. Keep the two equal, or a missing key and an unknown one lead
  // to different modes.
  static inline const auto serviceMode = Pref<ServiceMode, QString>::create(
      QStringLiteral("service-mode"), ServiceMode::systemProxy, option_forms::serviceMode(ServiceMode::systemProxy));
  // Stored by value name, so changing the name of a region makes saved copies of the old name
  // unreadable, and they fall back to the default.
  static inline const auto region =
      Pref<Region, QString>::create(QStringLiteral("region"), Region::other, option_forms::byName<Region>());
  static inline const auto blockAds = Flag::create(QStringLiteral("block-ads"), false);
  static inline const auto logLevel = Pref<singbox::LogLevel, QString>::create(
      QStringLiteral("log-level"), singbox::LogLevel::warn, option_forms::byName<singbox::LogLevel>());
  static inline const auto resolveDestination = Flag::create(QStringLiteral("resolve-destination"), false);
  // Stored by key text instead of value name. An unmatched key reads as disable without an error,
  // whereas a byName option reports one.
  static inline const auto ipv6Mode = Pref<IPv6Mode, QString>::create(QStringLiteral("ipv6-mode"), IPv6Mode::disable,
                                                                      option_forms::byKey(IPv6Mode::disable));
  // The validator trims before testing, so text made of spaces alone is refused like the empty
  // text.
  static inline const auto remoteDnsAddress = Text::create(
      QStringLiteral("remote-dns-address"), QStringLiteral("udp://1.1.1.1"), {.validator = &option_forms::notBlank});
  static inline const auto remoteDnsDomainStrategy = Pref<DomainStrategy, QString>::create(
      QStringLiteral("remote-dns-domain-strategy"), DomainStrategy::auto_, option_forms::byKey(DomainStrategy::auto_));
  static inline const auto directDnsAddress = Text::create(
      QStringLiteral("direct-dns-address"), QStringLiteral("1.1.1.1"), {.validator = &option_forms::notBlank});
  static inline const auto directDnsDomainStrategy = Pref<DomainStrategy, QString>::create(
      QStringLiteral("direct-dns-domain-strategy"), DomainStrategy::auto_, option_forms::byKey(DomainStrategy::auto_));
  // The local ports default to 12334, 12335 and 16450, and clashApiPort to 16756. A further
  // listener needs a number of its own, since two listeners normally cannot bind the same port.
  static inline const auto mixedPort = port("mixed-port", 12334);
  static inline const auto tproxyPort = port("tproxy-port", 12335);
  static inline const auto localDnsPort = port("local-dns-port", 16450);
  static inline const auto tunImplementation = Pref<TunImplementation, QString>::create(
      QStringLiteral("tun-implementation"), TunImplementation::mixed, option_forms::byName<TunImplementation>());
  static inline const auto mtu = Int::create(QStringLiteral("mtu"), 9000);
  static inline const auto strictRoute = Flag::create(QStringLiteral("strict-route"), true);
  // Takes its default from a function instead of a literal, hence createWithDefault.
  static inline const auto connectionTestUrl = Text::createWithDefault(
      QStringLiteral("connection-test-url"), &defaultConnectionTestUrl, {.validator = &isConnectionTestUrl});
  // Stored as a count of seconds although the program works in milliseconds: the default is 600000
  // ms in memory and 600 in the store.
  static inline const auto urlTestInterval = Pref<std::chrono::milliseconds, qint64>::create(
      QStringLiteral("url-test-interval"), std::chrono::seconds(600), option_forms::wholeSeconds());
  static inline const auto enableClashApi = Flag::create(QStringLiteral("enable-clash-api"), true);
  static inline const auto clashApiPort = port("clash-api-port", 16756);
  static inline const auto bypassLan = Flag::create(QStringLiteral("bypass-lan"), false);
  static inline const auto allowConnectionFromLan = Flag::create(QStringLiteral("allow-connection-from-lan"), false);
  static inline const auto enableFakeDns = Flag::create(QStringLiteral("enable-fake-dns"), false);
  static inline const auto enableDnsRouting = Flag::create(QStringLiteral("enable-dns-routing"), true);
  static inline const auto independentDnsCache = Flag::create(QStringLiteral("independent-dns-cache"), true);
  static inline const auto enableMux = Flag::create(QStringLiteral("enable-mux"), false);
  static inline const auto muxPadding = Flag::create(QStringLiteral("mux-padding"), false);
  // The smallest accepted count is 1; zero and negative numbers fail the validator.
  static inline const auto muxMaxStreams =
      Int::create(QStringLiteral("mux-max-streams"), 8, {.validator = [](const qint64& n) { return n > 0; }});
  static inline const auto muxProtocol = Pref<MuxProtocol, QString>::create(
      QStringLiteral("mux-protocol"), MuxProtocol::h2mux, option_forms::byName<MuxProtocol>());
  static inline const auto enableTlsFragment = Flag::create(QStringLiteral("enable-tls-fragment"), false);
  static inline const auto tlsFragmentSize = range("tls-fragment-size", {10, 30}, false);
  static inline const auto tlsFragmentSleep = range("tls-fragment-sleep", {2, 8}, false);
  static inline const auto enableTlsMixedSniCase = Flag::create(QStringLiteral("enable-tls-mixed-sni-case"), false);
  static inline const auto enableTlsPadding = Flag::create(QStringLiteral("enable-tls-padding"), false);
  static inline const auto tlsPaddingSize = range("tls-padding-size", {1, 1500}, false);
  static inline const auto enableWarp = Flag::create(QStringLiteral("enable-warp"), false);
  static inline const auto warpDetourMode = Pref<WarpDetourMode, QString>::create(
      QStringLiteral("warp-detour-mode"), WarpDetourMode::proxyOverWarp, option_forms::byName<WarpDetourMode>());
  static inline const auto warpWireguardConfig = credential("warp-wireguard-config");
  static inline const auto warpLicenseKey = credential("warp-license-key");
  // An ordinary preference, unlike the license key, access token and WireGuard configuration
  // around it, which go to the credential store.
  static inline const auto warpAccountId = Text::create(QStringLiteral("warp-account-id"), QString());
  static inline const auto warpAccessToken = credential("warp-access-token");
  static inline const auto warpCleanIp = Text::create(QStringLiteral("warp-clean-ip"), QStringLiteral("auto"));
  static inline const auto warpPort = port("warp-port", 0);
  static inline const auto warpNoise = range("warp-noise", {1, 3}, true);
  static inline const auto warpNoiseMode = Text::create(QStringLiteral("warp-noise-mode"), QStringLiteral("m6"));
  static inline const auto warpNoiseSize = range("warp-noise-size", {10, 30}, true);
  static inline const auto warpNoiseDelay = range("warp-noise-delay", {10, 30}, true);
  static inline const auto warp2WireguardConfig = credential("warp2-wireguard-config");
  static inline const auto warp2LicenseKey = credential("warp2s-license-key");
  static inline const auto warp2AccountId = Text::create(QStringLiteral("warp2-account-id"), QString());
  static inline const auto warp2AccessToken = credential("warp2-access-token");
  // The default is a list holding one default-constructed rule, not an empty list. A saved empty
  // array reads back as an empty list, so the two cases differ.
  static inline const auto singboxRules = Pref<std::vector<SingboxRule>, QString>::create(
      QStringLiteral("sing-box-rules"), std::vector<SingboxRule>{SingboxRule{}}, option_forms::rules());

  // The option record, computed again whenever one of the options changes.
  static inline const rt::FutureProvider<SingboxConfigOption> singboxConfigOptions{"singboxConfigOptions",
                                                                                   &assembleSingboxConfigOption};
};

}  // namespace proxy_core
