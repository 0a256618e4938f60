/*
 * Pins down the engine configuration built from connection sessions, the settings it draws on and
 * the secret for local control. Whole configurations are compared with golden files, while details
 * such as missing values and tag numbering are read from the JSON. The secret test works on an
 * in-memory credential store and follows one value from creation through reuse to replacement.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "app/features/connect/flow/connect_settings.h"
#include "app/features/connect/flow/engine_config_builder.h"
#include "app/features/connect/flow/local_control_secret.h"
#include "proxy_core/core/secure_storage/credential_store.h"
#include "runtime/settings.h"
#include "support/event_loop.h"

using app::ConnectSettings;
using app::NodeItem;
using app::StartConnectResponse;
using app::VpnConnectionSession;

namespace {

// The public defaults, as a settings file without these keys gives them.
ConnectSettings defaults() {
  rt::Settings::instance().setValues({{"api_base_url", "https://api.example.com"}});
  auto s = ConnectSettings::fromSettings();
  // The settings are shared by the whole process, so they are emptied again once s has been made.
  rt::Settings::instance().setValues({});
  return s;
}

VpnConnectionSession shadowsocks() {
  NodeItem n{101, "ss.example.net", 8388, QStringLiteral("chacha20-ietf-poly1305"), std::nullopt, "shadowsocks", {}};
  StartConnectResponse a{
      QStringLiteral("chacha20-ietf-poly1305"), "ss.example.net", 8388, 5001, "ss-pass", "shadowsocks", std::nullopt};
  return {n, a};
}

VpnConnectionSession trojan() {
  NodeItem n{102, "tj.example.net", 443, std::nullopt, QStringLiteral("tj.example.net"), "trojan", {}};
  StartConnectResponse a{
      std::nullopt, "tj.example.net", 443, 5002, "tj-pass", "trojan", QStringLiteral("tj.example.net")};
  return {n, a};
}

std::string golden(const char* name) {
  QFile f(QStringLiteral(GOLDEN_DIR "/") + QLatin1String(name));
  // An unreadable file gives empty text, which cannot equal a built configuration because that
  // ends with a line break.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

}  // namespace

TEST(EngineConfigTest, GoldenFiles) {
  const auto settings = defaults();
  // Fixed, because a generated value would make the output differ from the golden files.
  const QString secret = QStringLiteral("AbBsCiHt73330084");
  struct Case {
    const char* file;
    std::vector<VpnConnectionSession> sessions;
  };
  for (const auto& c : {Case{"shadowsocks.json", {shadowsocks()}}, Case{"trojan.json", {trojan()}}}) {
    const auto built = app::buildEngineConfig(c.sessions, settings, secret).dump(2) + "\n";
    EXPECT_EQ(built, golden(c.file)) << c.file << " now reads:\n" << built;
  }
}

TEST(EngineConfigTest, MissingSniAndCipherAreEmptyAndTagsFollowRegistrations) {
  auto ss = shadowsocks();
  ss.node.cipher.reset();
  auto tj = trojan();
  tj.start.sni.reset();
  // The same session is passed twice to show that tags count positions, not servers: the second ss
  // becomes proxy-2, and its domain is listed again.
  const auto config = app::buildEngineConfig({ss, tj, ss}, defaults(), "x");
  const auto& out = config["outbounds"];
  EXPECT_EQ(out[0]["outbounds"], nlohmann::ordered_json::array({"proxy-0", "proxy-1", "proxy-2"}));
  // Only the node's cipher was cleared while start still holds one, so the method comes from the
  // node. For trojan it is the other way round: server_name follows start, whose sni was cleared.
  EXPECT_EQ(out[6]["method"], "");
  EXPECT_EQ(out[7]["tls"]["server_name"], "");
  EXPECT_EQ(out[8]["tag"], "proxy-2");
  EXPECT_EQ(config["dns"]["rules"][0]["domain"],
            nlohmann::ordered_json::array({"ss.example.net", "tj.example.net", "ss.example.net"}));
  EXPECT_FALSE(config.contains("route"));
}

TEST(ConnectSettingsTest, HostAndMainLabel) {
  EXPECT_EQ(ConnectSettings::hostOf("https://api.qingsun.example:8443/v1"), "api.qingsun.example");
  EXPECT_EQ(ConnectSettings::mainLabelOf("api.qingsun.example"), "qingsun");
  // A numeric address has no main label and is kept whole, as is a name with a single label.
  EXPECT_EQ(ConnectSettings::mainLabelOf("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(ConnectSettings::mainLabelOf("localhost"), "localhost");
  EXPECT_EQ(defaults().apiDomainKeyword, "example");
  rt::Settings::instance().setValues({{"api_base_url", "https://api.example.com"}, {"domain_keyword", "kw"}});
  // An explicit domain_keyword wins; without it the keyword would be example, taken from the host
  // api.example.com.
  EXPECT_EQ(ConnectSettings::fromSettings().apiDomainKeyword, "kw");
  rt::Settings::instance().setValues({});
}

TEST(LocalControlSecretTest, MadeOnceAndKeptInTheCredentialStore) {
  auto store = proxy_core::makeInMemoryCredentialStore();
  const auto first = testing_support::await(app::localControlSecret(store));
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{16}$").match(first).hasMatch()) << first.toStdString();
  // The second call on the same store has to return the stored value, not generate another.
  EXPECT_EQ(testing_support::await(app::localControlSecret(store)), first);
  EXPECT_EQ(testing_support::await(store->read(app::kControlSecretKey)), first);
  // Another installation gets another secret.
  EXPECT_NE(testing_support::await(app::localControlSecret(proxy_core::makeInMemoryCredentialStore())), first);
  // A damaged value is replaced.
  testing_support::await(store->write(app::kControlSecretKey, "short"));
  // Five characters do not fit the required 16, so the stored text is not accepted and a new
  // secret is written over it.
  const auto replaced = testing_support::await(app::localControlSecret(store));
  EXPECT_EQ(replaced.size(), 16);
  EXPECT_EQ(testing_support::await(store->read(app::kControlSecretKey)), replaced);
}
