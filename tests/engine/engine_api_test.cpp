// Set-up, parse, options and the status sequences of start, stop and restart.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "engine_fixture.h"

namespace engine_test {
namespace {

class EngineApi : public engine_fixture {};

// Enough for tests that start the engine but send no traffic through the node, so they need no
// server.
test_node dead_node() {
  test_node n;
  n.port = free_port();  // nothing listens there
  return n;
}

TEST_F(EngineApi, SetupRejectsAnEmptyWorkingDirectoryAndCanBeRepeated) {
  EXPECT_NE(lib().call_setup("", "", "", status_port_), "");
  // SetUp has already made this same call, so this is the repeat, and it also follows a rejected
  // one.
  EXPECT_EQ(lib().call_setup(dir_, dir_, dir_ + "/tmp", status_port_), "");
}

TEST_F(EngineApi, ParseWritesTheValidatedConfigurationOwnerOnly) {
  std::string temp = write_config("temp.json", make_config({dead_node()}));
  std::string final_path = dir_ + "/configs/1.json";
  ASSERT_EQ(lib().call_parse(final_path, temp), "");
  ASSERT_TRUE(file_exists(final_path));
  EXPECT_TRUE(file_exists(temp)) << "parse must not delete the temporary file";
  struct stat st {};
  ASSERT_EQ(::stat(final_path.c_str(), &st), 0);
  // The mask drops the file-type bits; 0600 leaves read and write for the owner and nothing for
  // group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto doc = nlohmann::json::parse(read_text(final_path));
  EXPECT_EQ(doc["outbounds"][0]["tag"], "select");
  // The validated file is itself a valid configuration.
  EXPECT_EQ(lib().call_parse(dir_ + "/configs/2.json", final_path), "");
}

TEST_F(EngineApi, ParseOfBrokenJsonLeavesFinalUntouched) {
  std::string final_path = write_config("final.json", "old content");
  std::string temp = write_config("temp.json", "{\"log\": {\"level\": \"warn\",}");
  std::string err = lib().call_parse(final_path, temp);
  EXPECT_NE(err, "");
  EXPECT_NE(err.find("line 1"), std::string::npos) << err;
  EXPECT_EQ(read_text(final_path), "old content");
}

TEST_F(EngineApi, ParseNamesAnUnsupportedOutboundType) {
  std::string cfg = make_config({dead_node()});
  auto doc = nlohmann::json::parse(cfg);
  // The tests take entry 6 to be the single node in make_config's output. If that layout changes,
  // this index and the paths expected in the errors must move together.
  doc["outbounds"][6]["type"] = "vmess";
  std::string final_path = write_config("final.json", "old");
  std::string err = lib().call_parse(final_path, write_config("temp.json", doc.dump()));
  EXPECT_NE(err.find("outbounds[6].type"), std::string::npos) << err;
  EXPECT_NE(err.find("vmess"), std::string::npos) << err;
  EXPECT_EQ(read_text(final_path), "old");
}

TEST_F(EngineApi, ParseNamesABadMethodAndAMissingMember) {
  // The document is built anew for each of the three cases, so it holds one fault at a time and
  // the error cannot come from an earlier edit.
  auto doc = nlohmann::json::parse(make_config({dead_node()}));
  doc["outbounds"][6]["method"] = "rc4-md5";
  std::string err = lib().call_parse(dir_ + "/f.json", write_config("t1.json", doc.dump()));
  EXPECT_NE(err.find("outbounds[6].method"), std::string::npos) << err;
  EXPECT_NE(err.find("rc4-md5"), std::string::npos) << err;

  doc = nlohmann::json::parse(make_config({dead_node()}));
  doc["outbounds"][6].erase("server_port");
  err = lib().call_parse(dir_ + "/f.json", write_config("t2.json", doc.dump()));
  EXPECT_NE(err.find("outbounds[6].server_port"), std::string::npos) << err;

  doc = nlohmann::json::parse(make_config({dead_node()}));
  // Adds a member to the first group without any outbound of that tag; the error must name the
  // dangling tag.
  doc["outbounds"][0]["outbounds"].push_back("proxy-9");
  err = lib().call_parse(dir_ + "/f.json", write_config("t3.json", doc.dump()));
  EXPECT_NE(err.find("proxy-9"), std::string::npos) << err;
  // The target did not exist beforehand, so three failed parses must not have created it.
  EXPECT_FALSE(file_exists(dir_ + "/f.json"));
}

TEST_F(EngineApi, OptionsRejectBadJsonAndBadValues) {
  EXPECT_NE(lib().call_options("{"), "");
  EXPECT_NE(lib().call_options("[]"), "");
  // The map values are raw JSON text: "0" becomes a number, while a string needs its own quotes,
  // as in the log level below. That is how "1" for bypass-lan tests a number in place of a
  // boolean.
  std::string err = lib().call_options(make_options({{"mixed-port", "0"}}));
  EXPECT_NE(err.find("mixed-port"), std::string::npos) << err;
  err = lib().call_options(make_options({{"log-level", "\"loud\""}}));
  EXPECT_NE(err.find("log-level"), std::string::npos) << err;
  err = lib().call_options(make_options({{"bypass-lan", "1"}}));
  EXPECT_NE(err.find("bypass-lan"), std::string::npos) << err;
  err = lib().call_options(make_options({{"rules", "[{\"outbound\":\"elsewhere\"}]"}}));
  EXPECT_NE(err.find("rules[0]"), std::string::npos) << err;
  // The unchanged defaults are accepted, which shows that the rejections above come from the
  // overridden values.
  EXPECT_EQ(lib().call_options(make_options({})), "");
}

TEST_F(EngineApi, StartThenStopPostsTheFourStatuses) {
  ASSERT_TRUE(start_engine(make_config({dead_node()})));
  EXPECT_NE(lib().call_start(dir_ + "/config.json"), "") << "start while running is an error";
  EXPECT_TRUE(wait_listening(mixed_port_));
  EXPECT_EQ(lib().call_stop(), "");
  ASSERT_TRUE(wait_status("Stopped"));
  // The exact list also proves that the refused second start posted nothing, as it would have
  // added a fifth entry.
  EXPECT_EQ(statuses(), (std::vector<std::string>{"Starting", "Started", "Stopping", "Stopped"}));
  auto last = status_messages().back();
  EXPECT_FALSE(last.contains("alert"));
  EXPECT_FALSE(last.contains("message"));
  // Stopped: "" and nothing posted.
  EXPECT_EQ(lib().call_stop(), "");
  // Gives a late status time to arrive; counting at once would pass even if the second stop posted
  // one.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(statuses().size(), 4u);
  // A short time-out, because this wait is expected to run out in full.
  EXPECT_FALSE(wait_listening(mixed_port_, 300));
}

TEST_F(EngineApi, RestartUsesTheNewFileAndOptionsWithoutAStop) {
  ASSERT_TRUE(start_engine(make_config({dead_node()})));
  ASSERT_TRUE(wait_listening(mixed_port_));
  std::uint16_t second = free_port();
  std::string path = write_config("second.json", make_config({dead_node()}));
  // options() keeps a mixed-port given by the caller, so the restart has to move the listener from
  // mixed_port_ to second.
  ASSERT_EQ(lib().call_options(options({{"mixed-port", std::to_string(second)}})), "");
  ASSERT_EQ(lib().call_restart(path), "");
  // The first start gave two messages and the restart adds two. No "Stopping" or "Stopped" may
  // appear between them.
  ASSERT_TRUE(wait_statuses(4));
  EXPECT_EQ(statuses(), (std::vector<std::string>{"Starting", "Started", "Starting", "Started"}));
  EXPECT_TRUE(wait_listening(second));
  EXPECT_FALSE(wait_listening(mixed_port_, 300));
}

TEST_F(EngineApi, APortInUseGivesAFailureStop) {
  // A listening socket on the same loopback port makes the engine's own bind fail. It stays open
  // until start_engine has returned, so the port is taken during the whole attempt.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(mixed_port_);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  // False here means that the start was accepted and then ended in "Stopped", which the two
  // messages below confirm.
  EXPECT_FALSE(start_engine(make_config({dead_node()})));
  ::close(fd);
  auto msgs = status_messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0]["status"], "Starting");
  EXPECT_EQ(msgs[1]["status"], "Stopped");
  EXPECT_EQ(msgs[1]["alert"], "startService");
  std::string message = msgs[1]["message"];
  EXPECT_NE(message.find(std::to_string(mixed_port_)), std::string::npos) << message;
  EXPECT_NE(message.find("in use"), std::string::npos) << message;
  // A failed start leaves the engine stopped: a new start is accepted.
  EXPECT_TRUE(start_engine(make_config({dead_node()})));
}

TEST_F(EngineApi, ABrokenOrMissingFileGivesAFailureStop) {
  ASSERT_EQ(lib().call_options(options()), "");
  // The call itself returns "" even though the file is missing: the failure comes later, as a
  // status message with an alert.
  ASSERT_EQ(lib().call_start(dir_ + "/missing.json"), "");
  ASSERT_TRUE(wait_status("Stopped"));
  auto m = status_messages().back();
  EXPECT_EQ(m["alert"], "startService");
  EXPECT_NE(m["message"].get<std::string>().find("missing.json"), std::string::npos);

  ASSERT_EQ(lib().call_start(write_config("broken.json", "{\"outbounds\": 3}")), "");
  // Skipping two messages keeps the "Stopped" of the first failed start from satisfying this wait
  // at once.
  ASSERT_TRUE(wait_status("Stopped", 2));
  m = status_messages().back();
  EXPECT_EQ(m["alert"], "startService");
  EXPECT_NE(m["message"].get<std::string>().find("outbounds"), std::string::npos);
}

TEST_F(EngineApi, EnableTunFailsTheStartAndSaysWhy) {
  // The options call must accept enable-tun, since start_engine would otherwise return before any
  // status is posted and back() would have no message to read.
  EXPECT_FALSE(start_engine(make_config({dead_node()}), {{"enable-tun", "true"}}));
  auto m = status_messages().back();
  EXPECT_EQ(m["status"], "Stopped");
  EXPECT_EQ(m["alert"], "startService");
  EXPECT_NE(m["message"].get<std::string>().find("virtual network interface"), std::string::npos);
}

TEST_F(EngineApi, CommandClientAndUrlTestCheckTheirArguments) {
  EXPECT_NE(std::string(lib().startCommandClient(7, 5)), "");
  EXPECT_NE(std::string(lib().stopCommandClient(7)), "");
  // The same tag succeeds once the engine runs, so this error is about the state and not the name.
  EXPECT_NE(lib().call_url_test("select"), "") << "not running";
  ASSERT_TRUE(start_engine(make_config({dead_node()})));
  EXPECT_EQ(lib().call_url_test("select"), "");
  EXPECT_EQ(lib().call_url_test("auto"), "");
  EXPECT_NE(lib().call_url_test("nothing"), "");
  // A node's tag is refused although it exists; the delay test takes the tag of a group.
  EXPECT_NE(lib().call_url_test("proxy-0"), "");
}

TEST_F(EngineApi, ResultsStayValidAndConcurrentCallsAreSafe) {
  // Calls the library directly to keep the returned pointer itself; the copy holds its text for
  // the comparison at the end.
  char* first = lib().changeConfigOptions(const_cast<char*>("{"));
  std::string copy = first;
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([this] {
      for (int k = 0; k < 50; ++k) {
        lib().call_options("{");
        lib().call_url_test("select");
        // Building a temporary string reads the returned text to its end while other threads are
        // making calls of their own.
        std::string(lib().startCommandClient(13, 99999));
        std::string(lib().stopCommandClient(13));
      }
    });
  for (auto& t : threads) t.join();
  // By now the threads have made 8 * 50 * 4 = 1600 calls, and the first result must still be
  // readable and unchanged.
  EXPECT_EQ(std::string(first), copy);
}

}  // namespace
}  // namespace engine_test
