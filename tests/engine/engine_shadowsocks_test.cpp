// Traffic through the mixed port over shadowsocks to Debian's ss-server,
// group messages, delay tests, the "auto" choice and routing.
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "engine_fixture.h"
#include "ss_server.h"

namespace engine_test {
namespace {

// The tests look for this text in a reply to tell whether a request reached web_.
constexpr const char* kBody = "hello from the test server";

class EngineShadowsocks : public engine_fixture {
 protected:
  void SetUp() override {
    // googletest still calls TearDown after a skip, so the base fixture's TearDown must cope with
    // a SetUp that did not run.
    if (!have_ss_server()) GTEST_SKIP() << "ss-server is not installed";
    engine_fixture::SetUp();
  }
  std::map<std::string, std::string> test_url_option() {
    // Option values are raw JSON text: a string needs quoted, while true or an array is passed as
    // it is. The URL points at web_, so delay tests stay on this machine.
    return {{"connection-test-url", quoted("http://127.0.0.1:" + std::to_string(web_.port()) + "/generate_204")}};
  }
  // Waits for a group message that satisfies pred.
  bool wait_groups(long long port, const std::function<bool(const nlohmann::json&)>& pred, int timeout_ms = 15000) {
    return box().wait(
        port,
        [&](const std::vector<std::string>& texts) {
          // Only the newest message counts, so a state that a later message has already replaced
          // is missed. pred runs under the box's lock and must not use the box itself.
          return !texts.empty() && pred(nlohmann::json::parse(texts.back()));
        },
        std::chrono::milliseconds(timeout_ms));
  }
  // Gives -1 when the group or the member is not in the message, which differs from 65535, the
  // value of a failed test. It is static so that lambdas without a capture can call it.
  static int delay_of(const nlohmann::json& groups, const std::string& group, const std::string& member) {
    for (const auto& g : groups)
      if (g["tag"] == group)
        for (const auto& i : g["items"])
          if (i["tag"] == member) return i["url-test-delay"].get<int>();
    return -1;
  }

  // The destination of both the proxied requests and the delay tests; its request count shows
  // whether a delay test got through.
  http_server web_;
};

// The parameter is the cipher name, used for the server and the node alike, since both ends must
// agree on it.
class EngineShadowsocksMethod : public EngineShadowsocks, public ::testing::WithParamInterface<std::string> {};

TEST_P(EngineShadowsocksMethod, CarriesSocksHttpConnectAndPlainHttp) {
  ss_server server(GetParam(), "pw-" + GetParam());
  ASSERT_TRUE(server.ready());
  test_node node;
  node.method = GetParam();
  node.password = "pw-" + GetParam();
  node.port = server.port;
  ASSERT_TRUE(start_engine(make_config({node}), test_url_option()));

  std::string r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos) << r;
  r = http_connect_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos) << r;
  r = http_proxy_get(mixed_port_, "http://127.0.0.1:" + std::to_string(web_.port()) + "/page");
  EXPECT_NE(r.find(kBody), std::string::npos) << r;

  // A larger body arrives whole (several AEAD chunks each way).
  r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/bulk?3000000");
  // The body starts four bytes after the start of the blank-line marker. With a 150-byte header
  // the marker is at 146, and 3000150 - 146 - 4 gives 3000000.
  EXPECT_EQ(r.size() - r.find("\r\n\r\n") - 4, 3000000u);

  // The traffic really went through the node: with ss-server gone it fails.
  server.proc.kill_now();
  // Without this check the requests above would also pass if the engine connected to web_
  // directly.
  r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_EQ(r.find(kBody), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Methods, EngineShadowsocksMethod,
                         ::testing::Values("aes-128-gcm", "aes-256-gcm", "chacha20-ietf-poly1305"),
                         [](const auto& info) {
                           // googletest allows only letters, digits and underscores in these
                           // names, so "aes-128-gcm" becomes "aes_128_gcm".
                           std::string n = info.param;
                           for (auto& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

TEST_F(EngineShadowsocks, GroupMessagesShowMeasuredDelaysAfterUrlTest) {
  ss_server server("aes-128-gcm", "secret-pw");
  ASSERT_TRUE(server.ready());
  test_node good;
  good.method = "aes-128-gcm";
  good.password = "secret-pw";
  good.port = server.port;
  // The dead node differs from the good one only in its port, where nothing listens. Tags follow
  // the order in the list: good is proxy-0 and dead is proxy-1.
  test_node dead = good;
  dead.port = free_port();
  auto opts = test_url_option();
  opts["url-test-interval"] = "0";  // only the initial test
  ASSERT_TRUE(start_engine(make_config({good, dead}), opts));

  // A key in the box and no network port, as it is above 65535. The box lives as long as the
  // process, so each test takes numbers of its own.
  const long long groups_port = 777001;
  ASSERT_EQ(std::string(lib().startCommandClient(13, groups_port)), "");
  ASSERT_TRUE(wait_groups(
      groups_port, [](const nlohmann::json&) { return true; }, 3000));
  auto first = group_messages(groups_port).front();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["tag"], "select");
  EXPECT_EQ(first[0]["type"], "selector");
  EXPECT_EQ(first[0]["selected"], "auto");
  // The two nodes and "auto", which is itself a member of "select".
  ASSERT_EQ(first[0]["items"].size(), 3u);
  EXPECT_EQ(first[0]["items"][0]["tag"], "auto");
  EXPECT_EQ(first[0]["items"][0]["type"], "urltest");
  EXPECT_EQ(first[0]["items"][1]["tag"], "proxy-0");
  EXPECT_EQ(first[0]["items"][1]["type"], "shadowsocks");
  EXPECT_EQ(first[1]["tag"], "auto");
  EXPECT_EQ(first[1]["type"], "urltest");

  // Wait for the initial test, then ask for another and see fresh results.
  ASSERT_TRUE(wait_groups(groups_port, [](const nlohmann::json& g) {
    // The dead node turning to 65535 shows that the initial test has reached its result for that
    // node.
    int d = delay_of(g, "auto", "proxy-1");
    return d == 65535;
  }));
  std::size_t before = web_.requests();
  box().clear(groups_port);
  ASSERT_EQ(lib().call_url_test("select"), "");
  // The predicate ignores the texts and watches the web server's count. The box looks again only
  // when something is posted, or when the ten seconds are over.
  ASSERT_TRUE(box().wait(
      groups_port, [&](const std::vector<std::string>&) { return web_.requests() > static_cast<int>(before); },
      std::chrono::seconds(10)));
  // The request reaches web_ before its delay is recorded, so the engine gets a moment to finish
  // the test.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The latest message (or, if nothing changed, the last state) holds the delays.
  std::string(lib().stopCommandClient(13));
  // A new subscription on an unused port begins with a message of the current state, so this works
  // even if the second test changed nothing and posted nothing.
  ASSERT_EQ(std::string(lib().startCommandClient(13, groups_port + 1)), "");
  ASSERT_TRUE(wait_groups(
      groups_port + 1, [](const nlohmann::json&) { return true; }, 3000));
  auto g = group_messages(groups_port + 1).back();
  int d0 = delay_of(g, "select", "proxy-0");
  EXPECT_GT(d0, 0);
  EXPECT_LT(d0, 65535);
  EXPECT_EQ(delay_of(g, "select", "proxy-1"), 65535);
  // g[1] is "auto", as the order checked in the first message shows.
  EXPECT_EQ(g[1]["selected"], "proxy-0");
  EXPECT_EQ(delay_of(g, "select", "auto"), d0) << "auto shows the delay of its choice";

  // After stopCommandClient nothing more arrives.
  std::string(lib().stopCommandClient(13));
  // Texts posted before the stop are dropped, so anything found after the next delay test was sent
  // without a subscription.
  box().clear(groups_port + 1);
  ASSERT_EQ(lib().call_url_test("auto"), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(box().texts(groups_port + 1).empty());
}

TEST_F(EngineShadowsocks, AutoPicksTheFasterOfTwoNodes) {
  ss_server server("chacha20-ietf-poly1305", "pw");
  ASSERT_TRUE(server.ready());
  // Both nodes lead to the same ss-server, and the forwarder puts 400 ms in front of one. Latency
  // is thus the only difference between them.
  delay_forwarder slow(server.port, 400);
  test_node slow_node;
  slow_node.method = "chacha20-ietf-poly1305";
  slow_node.password = "pw";
  slow_node.port = slow.port();
  test_node fast_node = slow_node;
  fast_node.port = server.port;
  // The slow node is listed first, so picking proxy-1 cannot come from merely taking the first
  // member.
  ASSERT_TRUE(start_engine(make_config({slow_node, fast_node}), test_url_option()));
  const long long groups_port = 777101;
  ASSERT_EQ(std::string(lib().startCommandClient(13, groups_port)), "");
  EXPECT_TRUE(wait_groups(groups_port, [](const nlohmann::json& g) {
    // The slow node must have a real result too, neither missing nor failed, because the
    // comparison below needs both delays.
    return g[1]["selected"] == "proxy-1" && delay_of(g, "auto", "proxy-0") > 0 &&
           delay_of(g, "auto", "proxy-0") < 65535;
  })) << box().texts(groups_port).back();
  auto g = group_messages(groups_port).back();
  EXPECT_GE(delay_of(g, "auto", "proxy-0"), 400);
  EXPECT_LT(delay_of(g, "auto", "proxy-1"), delay_of(g, "auto", "proxy-0"));
  std::string(lib().stopCommandClient(13));
  // Traffic follows the choice.
  std::string r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos);
}

TEST_F(EngineShadowsocks, RoutingRulesAndBypassLan) {
  test_node dead;
  // With a node that cannot answer, a reply can only have come by a direct connection.
  dead.port = free_port();  // the proxy path fails
  // bypass-lan: loopback goes straight out.
  ASSERT_TRUE(start_engine(make_config({dead}), {{"bypass-lan", "true"}}));
  std::string r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos) << r;
  ASSERT_EQ(lib().call_stop(), "");
  ASSERT_TRUE(wait_status("Stopped"));

  // A block rule by IP wins over bypass-lan; a bypass rule by port works
  // without bypass-lan; a "full:" rule matches the exact name only.
  std::string rules =
      "[{\"rule-set-url\":null,\"domains\":null,\"ip\":\"127.0.0.2/32\",\"port\":null,"
      "\"protocol\":null,\"network\":\"\",\"outbound\":\"block\"},"
      "{\"ip\":null,\"port\":\"" +
      std::to_string(web_.port()) +
      "\",\"outbound\":\"bypass\"},"
      "{\"domains\":\"full:localhost\",\"outbound\":\"bypass\"}]";
  // The first run has already posted "Started" and "Stopped", so the waits below must count from
  // here.
  std::size_t before = statuses().size();
  ASSERT_EQ(lib().call_options(options({{"rules", rules}, {"bypass-lan", "true"}})), "");
  ASSERT_EQ(lib().call_start(dir_ + "/config.json"), "");
  ASSERT_TRUE(wait_status("Started", before));
  EXPECT_EQ(socks5_connect(mixed_port_, "127.0.0.2", web_.port()), -1) << "blocked";
  r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos);
  r = socks5_get(mixed_port_, "localhost", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos);
  ASSERT_EQ(lib().call_stop(), "");
  ASSERT_TRUE(wait_status("Stopped", before));

  // Without bypass-lan and rules, loopback goes through the (dead) node.
  before = statuses().size();
  // These options name neither rules nor bypass-lan, so the configuration file that worked a
  // moment ago now sends loopback to the dead node.
  ASSERT_EQ(lib().call_options(options()), "");
  ASSERT_EQ(lib().call_start(dir_ + "/config.json"), "");
  ASSERT_TRUE(wait_status("Started", before));
  r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_EQ(r.find(kBody), std::string::npos);
}

TEST_F(EngineShadowsocks, BoxLogHasNoSecrets) {
  ss_server server("aes-256-gcm", "TopSecretNodePassword");
  ASSERT_TRUE(server.ready());
  test_node node;
  node.password = "TopSecretNodePassword";
  node.port = server.port;
  ASSERT_TRUE(start_engine(make_config({node}, 12334, 16450, "ControlSecret999"), test_url_option()));
  std::string r = socks5_get(mixed_port_, "127.0.0.1", web_.port(), "/");
  EXPECT_NE(r.find(kBody), std::string::npos);
  ASSERT_EQ(lib().call_stop(), "");
  ASSERT_TRUE(wait_status("Stopped"));
  std::string log = read_text(dir_ + "/box.log");
  struct stat st {};
  ASSERT_EQ(::stat((dir_ + "/box.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "owner-only";
  EXPECT_NE(log.find("DEBUG"), std::string::npos) << "the option's level (debug) applies";
  // The destination's address shows that the log did record this connection, so the missing
  // secrets below do not come from an empty log.
  EXPECT_NE(log.find("127.0.0.1:" + std::to_string(web_.port())), std::string::npos);
  EXPECT_EQ(log.find("TopSecretNodePassword"), std::string::npos);
  EXPECT_EQ(log.find("ControlSecret999"), std::string::npos);
}

}  // namespace
}  // namespace engine_test
