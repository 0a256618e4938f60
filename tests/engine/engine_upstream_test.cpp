// SOCKS5 and HTTP CONNECT outbounds with credentials, and DNS: names the
// routing sends through the proxy go over TCP through the outbound to the
// remote resolver, the others straight to the direct resolver.
#include "engine_fixture.h"
#include "ss_server.h"
#include "test_upstream.h"

namespace engine_test {
namespace {

// Runs the engine against upstream proxies and fake DNS servers inside the test and checks which
// way each request went. The evidence comes from the far side: the proxy's tunnel count, the
// address in a DNS answer and the names each resolver saw. One test starts no engine and only
// checks that the parser rejects bad outbounds with an error that names the field.
constexpr const char* kBody = "hello from the test server";

class EngineUpstream : public engine_fixture {
 protected:
  http_server web_;
};

TEST_F(EngineUpstream, SocksOutboundWithCredentials) {
  upstream_proxy up(upstream_proxy::kind::socks5, "alice", "s3cret-socks");
  test_node n;
  n.type = "socks";
  n.port = up.port();
  n.username = "alice";
  n.password = "s3cret-socks";
  // A copy on the same port, so only the password can explain a different result.
  test_node wrong = n;
  wrong.password = "not-it";
  ASSERT_TRUE(start_engine(make_config({n})));
  EXPECT_NE(socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/").find(kBody), std::string::npos);
  EXPECT_EQ(up.tunnels(), 1);
  EXPECT_EQ(lib().call_stop(), "");
  ASSERT_TRUE(wait_status("Stopped"));

  std::size_t before = statuses().size();
  write_config("config.json", make_config({wrong}));
  ASSERT_EQ(lib().call_start(dir_ + "/config.json"), "");
  ASSERT_TRUE(wait_status("Started", before));
  EXPECT_EQ(socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/").find(kBody), std::string::npos);
  // Still the one tunnel of the first run: the refused login must not open another.
  EXPECT_EQ(up.tunnels(), 1);
}

TEST_F(EngineUpstream, HttpOutboundWithBasicCredentials) {
  upstream_proxy up(upstream_proxy::kind::http_connect, "bob", "http-pw");
  test_node n;
  n.type = "http";
  n.port = up.port();
  n.username = "bob";
  n.password = "http-pw";
  ASSERT_TRUE(start_engine(make_config({n})));
  EXPECT_NE(socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/").find(kBody), std::string::npos);
  EXPECT_NE(http_proxy_get(mixed_port_, "http://127.0.0.1:" + std::to_string(web_.port()) + "/x").find(kBody),
            std::string::npos);
  // One tunnel for each of the two fetches, which shows that neither reached the web server
  // directly.
  EXPECT_EQ(up.tunnels(), 2);
}

TEST_F(EngineUpstream, ParseAcceptsTheNewTypesAndChecksThem) {
  test_node s;
  s.type = "socks";
  s.port = 1080;
  EXPECT_EQ(lib().call_parse(dir_ + "/ok.json", write_config("t.json", make_config({s}))), "");
  auto doc = nlohmann::json::parse(make_config({s}));
  // make_config writes six fixed outbounds at indexes 0 to 5 (select, dns-out, direct,
  // direct-fragment, bypass, block), so the first node is number 6.
  doc["outbounds"][6]["version"] = "4";
  std::string err = lib().call_parse(dir_ + "/bad.json", write_config("t2.json", doc.dump()));
  EXPECT_NE(err.find("outbounds[6].version"), std::string::npos) << err;
  test_node t;
  t.type = "trojan";
  t.port = 443;
  doc = nlohmann::json::parse(make_config({t}));
  doc["outbounds"][6]["tls"]["enabled"] = false;
  err = lib().call_parse(dir_ + "/bad.json", write_config("t3.json", doc.dump()));
  EXPECT_NE(err.find("outbounds[6].tls"), std::string::npos) << err;
}

TEST_F(EngineUpstream, DnsGoesThroughTheProxyOrDirectlyByRoute) {
  if (!have_ss_server()) GTEST_SKIP() << "ss-server is not installed";
  ss_server server("aes-256-gcm", "dns-pw");
  ASSERT_TRUE(server.ready());
  // Each resolver answers with its own address, so the answer alone tells which one was asked.
  fake_dns_server remote("10.1.1.1"), direct("10.2.2.2");
  test_node n;
  n.password = "dns-pw";
  n.port = server.port;
  std::string rules = "[{\"domains\":\"full:direct.test,keyword:homebank\",\"outbound\":\"bypass\"}]";
  ASSERT_TRUE(start_engine(make_config({n}),
                           {{"remote-dns-address", quoted("udp://127.0.0.1:" + std::to_string(remote.port()))},
                            {"direct-dns-address", quoted("127.0.0.1:" + std::to_string(direct.port()))},
                            {"rules", rules}}));
  EXPECT_EQ(dns_query(dns_port_, "proxied.test"), "10.1.1.1");
  EXPECT_EQ(dns_query(dns_port_, "direct.test"), "10.2.2.2");
  EXPECT_EQ(dns_query(dns_port_, "www.homebank.example", true), "10.2.2.2") << "TCP to the DNS inbound";
  EXPECT_EQ(remote.tcp_names(), (std::vector<std::string>{"proxied.test"}));
  EXPECT_TRUE(remote.udp_names().empty());
  EXPECT_EQ(direct.udp_names(), (std::vector<std::string>{"direct.test", "www.homebank.example"}));
  // Through the proxy really means through the node.
  server.proc.kill_now();
  // A name not asked before, so an earlier cached answer cannot hide the dead node.
  EXPECT_EQ(dns_query(dns_port_, "again.test"), "SERVFAIL");
  EXPECT_EQ(dns_query(dns_port_, "direct.test"), "10.2.2.2");
}

}  // namespace
}  // namespace engine_test
