// The configuration and options exactly as the app's connect flow writes them
// (tun inbound, dns and block outbounds, the fragment outbound, the DNS
// inbound, the undeclared "auto" group and rule sets, cache file and control
// interface), with a shadowsocks and a trojan node on Debian's servers.
#include <cstdlib>

#include "engine_fixture.h"
#include "ss_server.h"
#include "trojan_server.h"

namespace engine_test {
namespace {

constexpr const char* kBody = "hello from the test server";

class EngineConnectFlow : public engine_fixture {
 protected:
  void SetUp() override {
    // Skips before the base SetUp, so no directory or status port exists yet at that point.
    if (!have_ss_server() || !have_trojan()) GTEST_SKIP() << "ss-server or trojan is not installed";
    engine_fixture::SetUp();
    ::setenv("ENGINE_SYSTEM_PROXY", ("file:" + dir_ + "/desktop.json").c_str(), 1);
    // The method and password must match those in config(), or the node cannot talk to this
    // server.
    ss_ = std::make_unique<ss_server>("chacha20-ietf-poly1305", "ss-node-pw");
    ASSERT_TRUE(ss_->ready());
    trojan_ = std::make_unique<trojan_server>(dir_);
    ASSERT_TRUE(trojan_->start());
  }
  void TearDown() override {
    // gtest calls TearDown after a skipped SetUp too. An empty trojan_ marks that case, where
    // there is no engine set-up to undo.
    if (!trojan_) return;
    engine_fixture::TearDown();
    ::unsetenv("ENGINE_SYSTEM_PROXY");
  }

  std::string config() {
    test_node ss;
    ss.method = "chacha20-ietf-poly1305";
    ss.password = "ss-node-pw";
    ss.port = ss_->port;
    // The order sets the tags: the shadowsocks node becomes proxy-0 and the trojan node proxy-1,
    // which the delay check relies on.
    return make_config({ss, trojan_->node(true, "")}, mixed_port_, dns_port_);
  }

  // The option writes of the connect flow. bypass-lan stays off here only
  // because the test's web server is on loopback, which it would send
  // straight out instead of through the nodes.
  std::map<std::string, std::string> connect_flow_options() {
    std::string rules =
        "[{\"rule-set-url\":null,\"domains\":\"full:http://127.0.0.1:18080\",\"ip\":null,\"port\":null,"
        "\"protocol\":null,\"network\":\"\",\"outbound\":\"bypass\"},"
        "{\"rule-set-url\":null,\"domains\":\"keyword:apiexample\",\"ip\":null,\"port\":null,"
        "\"protocol\":null,\"network\":\"\",\"outbound\":\"bypass\"}]";
    // Values are raw JSON, so strings go through quoted() while numbers, booleans and the rules
    // array stand bare.
    return {{"direct-dns-address", quoted("223.5.5.5")},
            {"region", quoted("cn")},
            {"tproxy-port", "13435"},
            {"enable-dns-routing", "true"},
            {"remote-dns-address", quoted("udp://223.5.5.5")},
            {"remote-dns-domain-strategy", quoted("")},
            {"bypass-lan", "false"},
            {"rules", rules},
            {"set-system-proxy", "true"},
            {"log-level", quoted("warn")},
            {"connection-test-url", quoted("http://127.0.0.1:" + std::to_string(web_.port()) + "/generate_204")}};
  }

  // Gives -1 when the "select" group or the member is absent, which the caller's test for a
  // positive delay counts as not measured yet.
  int delay_of(const nlohmann::json& groups, const std::string& member) {
    for (const auto& g : groups)
      if (g["tag"] == "select")
        for (const auto& i : g["items"])
          if (i["tag"] == member) return i["url-test-delay"].get<int>();
    return -1;
  }

  // The servers are members, so they outlive TearDown and are still up while the engine stops.
  // web_ is ready before SetUp, which lets the options use its port.
  http_server web_;
  std::unique_ptr<ss_server> ss_;
  std::unique_ptr<trojan_server> trojan_;
};

TEST_F(EngineConnectFlow, ParseAcceptsItStartRunsItTrafficFlowsAndADelayTestAnswers) {
  std::string text = config();
  std::string temp = write_config("temp.json", text);
  std::string final_path = dir_ + "/configs/p1.json";
  ASSERT_EQ(lib().call_parse(final_path, temp), "");
  // ordered_json compares members in sequence; plain json would sort the keys and miss a changed
  // order.
  EXPECT_EQ(nlohmann::ordered_json::parse(read_text(final_path)), nlohmann::ordered_json::parse(text))
      << "the validated file keeps every member and its order";

  ASSERT_TRUE(start_engine(read_text(final_path), connect_flow_options()))
      << (statuses().empty() ? "" : box().texts(status_port_).back());
  EXPECT_TRUE(wait_listening(dns_port_)) << "the DNS inbound \"dns-in\" listens";

  std::string r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos) << r;
  r = http_connect_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos) << r;
  r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/bulk?2000000");
  // Takes the header and its four-byte blank line off the total. With the separator at offset 100,
  // a full answer is 2000104 bytes, and 2000104 - 100 - 4 = 2000000.
  EXPECT_EQ(r.size() - r.find("\r\n\r\n") - 4, 2000000u);

  // Far above the status ports, which count up from 1000, so group messages and statuses do not
  // mix.
  const long long groups_port = 779001;
  // Subscribes before the delay test starts, so that its results have a port to arrive on.
  ASSERT_EQ(std::string(lib().startCommandClient(13, groups_port)), "");
  ASSERT_EQ(lib().call_url_test("select"), "");
  bool measured = box().wait(
      groups_port,
      [&](const std::vector<std::string>& t) {
        // Looks at the newest message alone, since earlier ones may predate the measurements. Both
        // nodes need a delay from 1 to 65534; 0, 65535 and the -1 of delay_of keep the wait going.
        if (t.empty()) return false;
        auto g = nlohmann::json::parse(t.back());
        int ss = delay_of(g, "proxy-0"), tj = delay_of(g, "proxy-1");
        return ss > 0 && ss < 65535 && tj > 0 && tj < 65535;
      },
      std::chrono::seconds(15));
  EXPECT_TRUE(measured) << (box().texts(groups_port).empty() ? "" : box().texts(groups_port).back());
  auto last = nlohmann::json::parse(box().texts(groups_port).back());
  EXPECT_EQ(last[0]["selected"], "auto");
  EXPECT_EQ(last[1]["tag"], "auto");
  lib().stopCommandClient(13);

  auto desktop = nlohmann::json::parse(read_text(dir_ + "/desktop.json"));
  // The file is the one SetUp named in ENGINE_SYSTEM_PROXY, so the proxy setting can be read back
  // here.
  EXPECT_EQ(desktop["http"], "127.0.0.1:" + std::to_string(mixed_port_)) << "the system proxy points at the mixed port";

  std::string log = read_text(dir_ + "/box.log");
  auto first = log.find("\"geoip-cn\", \"geosite-cn\"");
  EXPECT_NE(first, std::string::npos) << log;
  // "geoip-cn" with its quotes is 10 characters, so the search resumes just behind the first
  // mention and finds any repeat.
  EXPECT_EQ(log.find("geoip-cn", first + 10), std::string::npos) << "logged once";
  // The node's password must not reach the log.
  EXPECT_EQ(log.find("ss-node-pw"), std::string::npos);
}

}  // namespace
}  // namespace engine_test
