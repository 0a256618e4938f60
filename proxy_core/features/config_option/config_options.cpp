/*
 * Gathers the individual option providers into the single record handed to the core. Plain options
 * are watched and copied at once, while the warp credentials are awaited at the end. Because the
 * options are watched and not merely read, a change to one of them makes the record stale. The
 * connectivity-check address has its own default and check here, as its default comes from the
 * settings and not from the code.
 */
#include "proxy_core/features/config_option/config_options.h"

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/utils/validators.h"
#include "runtime/settings.h"

namespace proxy_core {

// A missing setting gives an empty text and a warning, not an exception, so the other options stay
// usable.
QString defaultConnectionTestUrl() {
  QString url = rt::Settings::instance().text(QStringLiteral("connection_test_url"));
  if (url.isEmpty())
    Logger::named(QStringLiteral("ConfigOptions"))
        .warning(QStringLiteral("no [connection_test_url] setting: the connectivity-check address is empty"));
  return url;
}

// Both conditions must hold; blank text is turned away before isUrl() is asked.
bool isConnectionTestUrl(const QString& text) { return option_forms::notBlank(text) && isUrl(text); }

rt::Task<SingboxConfigOption> assembleSingboxConfigOption(rt::Ref& ref) {
  using O = ConfigOptions;
  // Every option is watched before the first co_await: a build that is
  // suspended may be stale by the time it resumes, and its watches would land
  // on the newer build. The credentials are the only options that load
  // asynchronously; the record is never made without them.
  auto warpWireguardConfig = ref.watchFuture(O::warpWireguardConfig);
  auto warpLicenseKey = ref.watchFuture(O::warpLicenseKey);
  auto warpAccessToken = ref.watchFuture(O::warpAccessToken);
  auto warp2WireguardConfig = ref.watchFuture(O::warp2WireguardConfig);
  auto warp2LicenseKey = ref.watchFuture(O::warp2LicenseKey);
  auto warp2AccessToken = ref.watchFuture(O::warp2AccessToken);

  // From here to the first co_await the code runs without suspending, so all the plain values are
  // taken in one go.
  SingboxConfigOption o;
  // The record holds the region as text, so the enumerator is turned into its name.
  o.region = enumName(ref.watch(O::region));
  o.blockAds = ref.watch(O::blockAds);
  // Fixed, with no option behind it.
  o.executeConfigAsIs = false;
  o.logLevel = ref.watch(O::logLevel);
  o.resolveDestination = ref.watch(O::resolveDestination);
  o.ipv6Mode = ref.watch(O::ipv6Mode);
  o.remoteDnsAddress = ref.watch(O::remoteDnsAddress);
  o.remoteDnsDomainStrategy = ref.watch(O::remoteDnsDomainStrategy);
  o.directDnsAddress = ref.watch(O::directDnsAddress);
  o.directDnsDomainStrategy = ref.watch(O::directDnsDomainStrategy);
  o.mixedPort = ref.watch(O::mixedPort);
  o.tproxyPort = ref.watch(O::tproxyPort);
  o.localDnsPort = ref.watch(O::localDnsPort);
  o.tunImplementation = ref.watch(O::tunImplementation);
  o.mtu = ref.watch(O::mtu);
  o.strictRoute = ref.watch(O::strictRoute);
  o.connectionTestUrl = ref.watch(O::connectionTestUrl);
  o.urlTestInterval = ref.watch(O::urlTestInterval);
  o.enableClashApi = ref.watch(O::enableClashApi);
  o.clashApiPort = ref.watch(O::clashApiPort);

  // One mode sets three switches, so at most one of them is on. With ServiceMode::tun, enableTun
  // is true and the other two are false; a mode not named here leaves all three false.
  const ServiceMode mode = ref.watch(O::serviceMode);
  o.enableTun = mode == ServiceMode::tun;
  o.enableTunService = mode == ServiceMode::tunService;
  o.setSystemProxy = mode == ServiceMode::systemProxy;

  o.bypassLan = ref.watch(O::bypassLan);
  o.allowConnectionFromLan = ref.watch(O::allowConnectionFromLan);
  o.enableFakeDns = ref.watch(O::enableFakeDns);
  o.enableDnsRouting = ref.watch(O::enableDnsRouting);
  o.independentDnsCache = ref.watch(O::independentDnsCache);
  o.rules = ref.watch(O::singboxRules);

  o.mux.enable = ref.watch(O::enableMux);
  o.mux.padding = ref.watch(O::muxPadding);
  o.mux.maxStreams = ref.watch(O::muxMaxStreams);
  o.mux.protocol = ref.watch(O::muxProtocol);

  o.tlsTricks.enableFragment = ref.watch(O::enableTlsFragment);
  o.tlsTricks.fragmentSize = ref.watch(O::tlsFragmentSize);
  o.tlsTricks.fragmentSleep = ref.watch(O::tlsFragmentSleep);
  o.tlsTricks.mixedSniCase = ref.watch(O::enableTlsMixedSniCase);
  o.tlsTricks.enablePadding = ref.watch(O::enableTlsPadding);
  o.tlsTricks.paddingSize = ref.watch(O::tlsPaddingSize);

  // Both warp records share everything but their account.
  SingboxWarpOption shared;
  // A field set on this record reaches both accounts, but only if it is set before the copies
  // below are made.
  shared.enable = ref.watch(O::enableWarp);
  shared.mode = ref.watch(O::warpDetourMode);
  shared.cleanIp = ref.watch(O::warpCleanIp);
  shared.cleanPort = ref.watch(O::warpPort);
  shared.noise = ref.watch(O::warpNoise);
  shared.noiseSize = ref.watch(O::warpNoiseSize);
  shared.noiseDelay = ref.watch(O::warpNoiseDelay);
  shared.noiseMode = ref.watch(O::warpNoiseMode);

  // Each copy overwrites the whole warp record, so the account's own fields must be filled in
  // after it.
  o.warp = shared;
  o.warp.accountId = ref.watch(O::warpAccountId);
  o.warp2 = shared;
  o.warp2.accountId = ref.watch(O::warp2AccountId);

  // The futures were obtained at the top, so these lines only wait and no longer use ref. Any new
  // option has to be watched above this point. If one of the awaits throws, the exception leaves
  // the coroutine and no half-filled record is returned.
  o.warp.wireguardConfig = co_await std::move(warpWireguardConfig);
  o.warp.licenseKey = co_await std::move(warpLicenseKey);
  o.warp.accessToken = co_await std::move(warpAccessToken);
  // The second account's credentials are awaited even when warp is switched off, so the record is
  // complete whatever the value of shared.enable.
  o.warp2.wireguardConfig = co_await std::move(warp2WireguardConfig);
  o.warp2.licenseKey = co_await std::move(warp2LicenseKey);
  o.warp2.accessToken = co_await std::move(warp2AccessToken);
  co_return o;
}

}  // namespace proxy_core
