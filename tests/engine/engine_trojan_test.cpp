// Trojan to Debian's trojan server with a certificate made by the test: the
// connect flow's form (insecure), a trusted certificate, a wrong name.
#include <cstdlib>

#include "engine_fixture.h"
#include "trojan_server.h"

namespace engine_test {
namespace {

// Starts a local trojan server and an engine configured with one node for it, then fetches pages
// from an in-process web server through the engine's mixed port. Whether the fetch must work
// depends on the node's insecure flag, its server name and the trust store in SSL_CERT_FILE. Tests
// that depend on trust set that variable before the engine starts, and TearDown unsets it for the
// next test.
constexpr const char* kBody = "hello from the test server";

class EngineTrojan : public engine_fixture {
 protected:
  void SetUp() override {
    if (!have_trojan()) GTEST_SKIP() << "trojan or openssl is not installed";
    engine_fixture::SetUp();
    server_ = std::make_unique<trojan_server>(dir_);
    ASSERT_TRUE(server_->start());
  }
  void TearDown() override {
    // A skipped SetUp returns before the base SetUp and before server_ is made, so there is
    // nothing to tear down.
    if (!server_) return;
    engine_fixture::TearDown();
    ::unsetenv("SSL_CERT_FILE");
    server_.reset();
  }
  bool get_ok() { return socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/").find(kBody) != std::string::npos; }
  http_server web_;
  std::unique_ptr<trojan_server> server_;
};

TEST_F(EngineTrojan, TheConnectFlowFormCarriesTraffic) {
  ASSERT_TRUE(start_engine(make_config({server_->node(true, "localhost")})));
  EXPECT_TRUE(get_ok());
  std::string r = http_connect_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos);
  r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/bulk?2000000");
  // The 4 is the length of the blank line, so the body alone is counted and a cut transfer fails.
  // An empty reply fails too, because npos makes the sum wrap to a huge number.
  EXPECT_EQ(r.size() - r.find("\r\n\r\n") - 4, 2000000u);
}

TEST_F(EngineTrojan, ATrustedCertificateWithTheRightNameIsAccepted) {
  ::setenv("SSL_CERT_FILE", server_->ca_file().c_str(), 1);  // the trust store the engine reads
  ASSERT_TRUE(start_engine(make_config({server_->node(false, "localhost")})));
  EXPECT_TRUE(get_ok());
}

TEST_F(EngineTrojan, AWrongNameFailsUnlessInsecure) {
  ::setenv("SSL_CERT_FILE", server_->ca_file().c_str(), 1);
  ASSERT_TRUE(start_engine(make_config({server_->node(false, "wrong.example")})));
  EXPECT_FALSE(get_ok());
  ASSERT_EQ(lib().call_stop(), "");
  ASSERT_TRUE(wait_status("Stopped"));
  // Counted after the stop and passed to the wait, so that the first run's Started does not
  // satisfy it.
  std::size_t before = statuses().size();
  write_config("config.json", make_config({server_->node(true, "wrong.example")}));
  ASSERT_EQ(lib().call_start(dir_ + "/config.json"), "");
  ASSERT_TRUE(wait_status("Started", before));
  EXPECT_TRUE(get_ok());
}

TEST_F(EngineTrojan, AnUntrustedCertificateFailsUnlessInsecure) {
  ::setenv("SSL_CERT_FILE", "/nonexistent/ca.pem", 1);  // only the system's own (empty) store
  ASSERT_TRUE(start_engine(make_config({server_->node(false, "localhost")})));
  EXPECT_FALSE(get_ok());
  // The fetch has to fail for the right reason, and the log must not contain the node's password.
  std::string log = read_text(dir_ + "/box.log");
  EXPECT_NE(log.find("certificate verify failed"), std::string::npos) << log;
  EXPECT_EQ(log.find(server_->password()), std::string::npos);
}

TEST_F(EngineTrojan, UrlTestMeasuresTheTrojanNode) {
  ASSERT_TRUE(start_engine(
      make_config({server_->node(true, "localhost")}),
      {{"connection-test-url", quoted("http://127.0.0.1:" + std::to_string(web_.port()) + "/generate_204")}}));
  const long long port = 778001;
  ASSERT_EQ(std::string(lib().startCommandClient(13, port)), "");
  EXPECT_TRUE(box().wait(
      port,
      [](const std::vector<std::string>& t) {
        if (t.empty()) return false;
        auto g = nlohmann::json::parse(t.back());
        // A delay of 0 or 65535 does not count as a measurement, so the wait goes on.
        int d = g[1]["items"][0]["url-test-delay"];
        return g[1]["items"][0]["type"] == "trojan" && d > 0 && d < 65535;
      },
      std::chrono::seconds(10)));
  std::string(lib().stopCommandClient(13));
}

}  // namespace
}  // namespace engine_test
