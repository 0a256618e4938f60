/*
 * Follows option values both ways: from stored preferences into the combined record, and from
 * updates back into stored values. The tests either seed the store through open and compare record
 * with goldenRecord, or call update and look at the raw keys. Stored values that cannot be read
 * give way to their defaults, and a refused update leaves both store and record as they were. The
 * last test listens to the combined provider to see that a change to one option reaches the
 * record.
 */
#include <gtest/gtest.h>

#include <limits>

#include "config_option_fixture.h"
#include "support/hostile_input.h"

using namespace proxy_core;
using testing_support::ConfigOptionFixture;

namespace {

using ConfigOptionsTest = ConfigOptionFixture;

// Spelled out field by field rather than taken from the record's defaults.
SingboxConfigOption goldenRecord() {
  // A changed default has to be entered here too, and the tests for unreadable values use this
  // record as the expected fallback.
  SingboxConfigOption o;
  o.region = "other";
  o.blockAds = false;
  o.executeConfigAsIs = false;
  o.logLevel = singbox::LogLevel::warn;
  o.resolveDestination = false;
  o.ipv6Mode = IPv6Mode::disable;
  o.remoteDnsAddress = "udp://1.1.1.1";
  o.remoteDnsDomainStrategy = DomainStrategy::auto_;
  o.directDnsAddress = "1.1.1.1";
  o.directDnsDomainStrategy = DomainStrategy::auto_;
  o.mixedPort = 12334;
  o.tproxyPort = 12335;
  o.localDnsPort = 16450;
  o.tunImplementation = TunImplementation::mixed;
  o.mtu = 9000;
  o.strictRoute = true;
  o.connectionTestUrl = testing_support::kTestUrl;
  o.urlTestInterval = std::chrono::seconds(600);
  o.enableClashApi = true;
  o.clashApiPort = 16756;
  o.enableTun = false;
  o.enableTunService = false;
  o.setSystemProxy = true;
  o.bypassLan = false;
  o.allowConnectionFromLan = false;
  o.enableFakeDns = false;
  o.enableDnsRouting = true;
  o.independentDnsCache = true;
  o.rules = {SingboxRule{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, RuleNetwork::tcpAndUdp,
                         RuleOutbound::proxy}};
  o.mux = SingboxMuxOption{false, false, 8, MuxProtocol::h2mux};
  o.tlsTricks = SingboxTlsTricks{false, {10, 30}, {2, 8}, false, false, {1, 1500}};
  const SingboxWarpOption warp{
      false, WarpDetourMode::proxyOverWarp, "", "", "", "", "auto", 0, {1, 3}, {10, 30}, {10, 30}, "m6"};
  o.warp = warp;
  o.warp2 = warp;
  return o;
}

TEST_F(ConfigOptionsTest, EmptyStoreGivesTheGoldenRecord) {
  open();
  const auto r = record();
  EXPECT_EQ(r, goldenRecord()) << r.toString().toStdString();
  const auto json = r.toJson();
  // The JSON carries its own texts, not the enumerator names: IPv6Mode::disable becomes ipv4_only,
  // DomainStrategy::auto_ becomes empty text, and the interval is a plain count of seconds.
  EXPECT_EQ(json["ipv6-mode"], "ipv4_only");
  EXPECT_EQ(json["remote-dns-domain-strategy"], "");
  EXPECT_EQ(json["url-test-interval"], 600);
  // Reading never writes.
  EXPECT_TRUE(prefs->keys().isEmpty());
}

struct WriteCase {
  const char* name;
  std::function<void(ConfigOptionFixture&)> write;
  const char* key;
  QVariant stored;  // invalid: nothing stored
};

TEST_F(ConfigOptionsTest, WritesAreCheckedBeforeTheyAreStored) {
  using O = ConfigOptions;
  const std::vector<WriteCase> cases{
      {"mixed port 0", [](auto& f) { f.update(O::mixedPort, qint64(0)); }, "mixed-port", {}},
      {"mixed port 65536", [](auto& f) { f.update(O::mixedPort, qint64(65536)); }, "mixed-port", {}},
      {"mixed port 8080", [](auto& f) { f.update(O::mixedPort, qint64(8080)); }, "mixed-port", QVariant(qint64(8080))},
      {"blank remote DNS", [](auto& f) { f.update(O::remoteDnsAddress, QString(" \t")); }, "remote-dns-address", {}},
      {"blank direct DNS", [](auto& f) { f.update(O::directDnsAddress, QString()); }, "direct-dns-address", {}},
      {"test address not a URL",
       [](auto& f) { f.update(O::connectionTestUrl, QString("http://localhost/generate_204")); },
       "connection-test-url",
       {}},
      {"test address", [](auto& f) { f.update(O::connectionTestUrl, QString("https://check.example.org/x")); },
       "connection-test-url", QVariant("https://check.example.org/x")},
      {"zero mux streams", [](auto& f) { f.update(O::muxMaxStreams, qint64(0)); }, "mux-max-streams", {}},
      {"warp port 0", [](auto& f) { f.update(O::warpPort, qint64(0)); }, "warp-port", {}},
      {"warp port 2408", [](auto& f) { f.update(O::warpPort, qint64(2408)); }, "warp-port", QVariant(qint64(2408))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens a new preferences store for each case, so a value stored by an earlier case cannot
    // satisfy a later one.
    open();
    const auto before = record();
    c.write(*this);
    // A missing key must read as an invalid QVariant, which is what {} stands for in the refused
    // cases. Ports 0 and 65536 are refused as outside 1 to 65535, while 8080 is stored as a
    // qint64.
    EXPECT_EQ(prefs->get(c.key), c.stored);
    if (!c.stored.isValid()) EXPECT_EQ(record(), before);
  }
}

TEST_F(ConfigOptionsTest, StoredServiceMode) {
  struct Case {
    const char* stored;
    ServiceMode mode;
    bool tun, tunService, systemProxy;
  };
  const std::vector<Case> cases{
      {"vpn", ServiceMode::tun, true, false, false},
      {"vpn-service", ServiceMode::systemProxy, false, false, true},
      {"proxy", ServiceMode::proxy, false, false, false},
      {"system-proxy", ServiceMode::systemProxy, false, false, true},
      {"tun", ServiceMode::systemProxy, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The stored text can differ from the enumerator: ServiceMode::tun is read from vpn, while the
    // text tun ends at systemProxy, the same outcome as in an empty store. At most one of the
    // three flags is set for a mode, and proxy sets none.
    open({{"service-mode", QVariant(c.stored)}});
    EXPECT_EQ(container->read(ConfigOptions::serviceMode), c.mode);
    const auto r = record();
    EXPECT_EQ(r.enableTun, c.tun);
    EXPECT_EQ(r.enableTunService, c.tunService);
    EXPECT_EQ(r.setSystemProxy, c.systemProxy);
  }
}

TEST_F(ConfigOptionsTest, StoredRanges) {
  open({{"warp-noise", QVariant("")},
        {"warp-noise-size", QVariant("5")},
        {"warp-noise-delay", QVariant("1-2-3")},
        {"tls-fragment-size", QVariant("")},
        {"tls-fragment-sleep", QVariant("3-9")},
        {"tls-padding-size", QVariant("x-1")}});
  const auto r = record();
  // Empty text means an empty range here, not the default 1-3, and the one key feeds both warp and
  // warp2.
  EXPECT_EQ(r.warp.noise, OptionalRange{});
  EXPECT_EQ(r.warp.noise.format(), "");
  EXPECT_EQ(r.warp2.noise, OptionalRange{});
  EXPECT_EQ(r.warp.noiseSize, (OptionalRange{5, std::nullopt}));
  EXPECT_EQ(r.warp.noiseDelay, (OptionalRange{10, 30}));
  // Unlike the noise range, an empty fragment size falls back to its default, as do the malformed
  // texts 1-2-3 and x-1 for their own keys.
  EXPECT_EQ(r.tlsTricks.fragmentSize, (OptionalRange{10, 30}));
  EXPECT_EQ(r.tlsTricks.fragmentSleep, (OptionalRange{3, 9}));
  EXPECT_EQ(r.tlsTricks.paddingSize, (OptionalRange{1, 1500}));
  EXPECT_EQ(r.toJson()["warp"]["noise"], "");
}

TEST_F(ConfigOptionsTest, StoredFormsOfTheOtherKinds) {
  open();
  using O = ConfigOptions;
  update(O::region, Region::cn);
  update(O::ipv6Mode, IPv6Mode::enable);
  update(O::remoteDnsDomainStrategy, DomainStrategy::auto_);
  update(O::directDnsDomainStrategy, DomainStrategy::preferIpv4);
  update(O::logLevel, singbox::LogLevel::debug);
  // Deliberately not a whole number of seconds: 90,900 ms is stored as 90, the fraction being
  // dropped, and reads back as 90 seconds.
  update(O::urlTestInterval, std::chrono::milliseconds(90'900));
  update(O::serviceMode, ServiceMode::tun);
  SingboxRule rule;
  rule.domains = "full:api.example.com";
  rule.outbound = RuleOutbound::bypass;
  update(O::singboxRules, std::vector<SingboxRule>{rule});

  EXPECT_EQ(prefs->getString("region"), QString("cn"));
  EXPECT_EQ(prefs->getString("ipv6-mode"), QString("prefer_ipv4"));
  EXPECT_EQ(prefs->getString("remote-dns-domain-strategy"), QString(""));
  EXPECT_EQ(prefs->getString("direct-dns-domain-strategy"), QString("prefer_ipv4"));
  EXPECT_EQ(prefs->getString("log-level"), QString("debug"));
  EXPECT_EQ(prefs->getInt("url-test-interval"), 90);
  EXPECT_EQ(prefs->getString("service-mode"), QString("vpn"));
  // Unset fields are written as null rather than left out, and the network that the rule leaves
  // untouched is written as empty text.
  EXPECT_EQ(prefs->getString("sing-box-rules"),
            QString(R"([{"rule-set-url":null,"domains":"full:api.example.com","ip":null,"port":null,)"
                    R"("protocol":null,"network":"","outbound":"bypass"}])"));

  // A fresh container reads back what was stored.
  auto stored = prefs;
  // Built by hand because open would replace prefs with a new store and lose what was just
  // written.
  container = std::make_unique<rt::ProviderContainer>(std::vector<rt::Override>{
      sharedPreferencesProvider.overrideWithValue(stored), credentialStoreProvider.overrideWithValue(credentials)});
  testing_support::await(container->future(sharedPreferencesProvider));
  const auto r = record();
  EXPECT_EQ(r.region, "cn");
  EXPECT_EQ(r.ipv6Mode, IPv6Mode::enable);
  EXPECT_EQ(r.directDnsDomainStrategy, DomainStrategy::preferIpv4);
  EXPECT_EQ(r.logLevel, singbox::LogLevel::debug);
  EXPECT_EQ(r.urlTestInterval, std::chrono::seconds(90));
  EXPECT_TRUE(r.enableTun);
  EXPECT_EQ(r.rules, std::vector<SingboxRule>{rule});
}

TEST_F(ConfigOptionsTest, UnreadableStoredValuesReadAsDefaults) {
  // Each value is unreadable in its own way: unknown names, the enumerator name enable where
  // prefer_ipv4 is the stored form, a boolean in place of a number, an unknown network in a rule,
  // and a port above 65535.
  open({{"region", QVariant("mars")},
        {"log-level", QVariant("loud")},
        {"ipv6-mode", QVariant("enable")},
        {"mtu", QVariant(true)},
        {"sing-box-rules", QVariant(R"([{"network":"sctp"}])")},
        {"mixed-port", QVariant(qint64(70000))}});
  const auto r = record();
  const auto golden = goldenRecord();
  EXPECT_EQ(r.region, golden.region);
  EXPECT_EQ(r.logLevel, golden.logLevel);
  EXPECT_EQ(r.ipv6Mode, golden.ipv6Mode);
  EXPECT_EQ(r.mtu, golden.mtu);
  EXPECT_EQ(r.rules, golden.rules);
  EXPECT_EQ(r.mixedPort, golden.mixedPort);
}

TEST_F(ConfigOptionsTest, HostileStoredValuesReadAsDefaults) {
  // JSON nested 100,000 levels deep could exhaust the stack of a parser that recurses without a
  // limit. The interval is stored in seconds, so its largest value would overflow 64 bits when
  // multiplied by 1000 for milliseconds.
  open({{"sing-box-rules", QVariant(QString::fromStdString(testing_support::nestedJson(100'000)))},
        {"url-test-interval", QVariant(qint64(std::numeric_limits<qint64>::max()))}});
  const auto r = record();
  const auto golden = goldenRecord();
  EXPECT_EQ(r.rules, golden.rules);
  EXPECT_EQ(r.urlTestInterval, golden.urlTestInterval);
}

TEST_F(ConfigOptionsTest, EachChangeRecomputesTheRecord) {
  open();
  int records = 0;
  // Counts values that carry data and skips loading states. records is declared first so that it
  // outlives the subscription whose callback writes to it.
  auto sub = container->listen(ConfigOptions::singboxConfigOptions, [&](const rt::AsyncValue<SingboxConfigOption>*,
                                                                        const rt::AsyncValue<SingboxConfigOption>& v) {
    if (v.hasData()) ++records;
  });
  const auto before = record();

  update(ConfigOptions::warp2LicenseKey, QString("key-2"));
  auto after = record();
  EXPECT_EQ(after.warp2.licenseKey, "key-2");
  EXPECT_EQ(after.warp, before.warp);
  // Starts from the old record and changes one field, so comparing the whole record also proves
  // that nothing else moved.
  auto expected = before;
  expected.warp2.licenseKey = "key-2";
  EXPECT_EQ(after, expected);

  // One port option serves both, so a single update must appear in warp and in warp2.
  update(ConfigOptions::warpPort, qint64(2408));
  const auto withPort = record();
  EXPECT_EQ(withPort.warp.cleanPort, 2408);
  EXPECT_EQ(withPort.warp2.cleanPort, 2408);
  expected.warp.cleanPort = 2408;
  expected.warp2.cleanPort = 2408;
  EXPECT_EQ(withPort, expected);
  // A lower bound, since the first record may be counted besides the two updates.
  EXPECT_GE(records, 2);
}

}  // namespace
