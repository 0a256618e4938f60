/*
 * Gives a test its own directory, ports and status port, and turns the engine's asynchronous
 * messages into waits. The engine posts JSON texts to a status port in the shared post box, and
 * the helpers here read or wait on that list. The list is not emptied between starts, so a wait
 * for a new event has to begin behind the messages already there.
 */
#include "engine_fixture.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace engine_test {

namespace {
// A number is not reused within the process, so a late message from one test cannot show up in the
// next.
std::atomic<long long> next_port{1000};
}

void engine_fixture::SetUp() {
  dir_ = make_temp_dir();
  status_port_ = next_port++;
  mixed_port_ = free_port();
  dns_port_ = free_port();
  while (dns_port_ == mixed_port_) dns_port_ = free_port();
  ASSERT_EQ(lib().call_setup(dir_, dir_, dir_ + "/tmp", status_port_), "");
}

void engine_fixture::TearDown() {
  // Stopping an engine that is not running also returns "", so tests that never start one pass
  // here too.
  EXPECT_EQ(lib().call_stop(), "");
  // Wait until the last status is "Stopped" (or nothing was ever started).
  box().wait(
      status_port_,
      [](const std::vector<std::string>& t) { return t.empty() || t.back().find("\"Stopped\"") != std::string::npos; },
      std::chrono::seconds(10));
  std::string w = dir_;
  // Setting ENGINE_TEST_KEEP to any value leaves the directory, with its log and configurations,
  // for inspection.
  if (!std::getenv("ENGINE_TEST_KEEP")) std::system(("rm -rf '" + w + "'").c_str());
}

std::vector<nlohmann::json> engine_fixture::status_messages() {
  std::vector<nlohmann::json> out;
  for (const auto& t : box().texts(status_port_)) out.push_back(nlohmann::json::parse(t));
  return out;
}

std::vector<std::string> engine_fixture::statuses() {
  std::vector<std::string> out;
  // A message without a status yields "", so positions match those in status_messages().
  for (const auto& m : status_messages()) out.push_back(m.value("status", ""));
  return out;
}

bool engine_fixture::wait_statuses(std::size_t n, int timeout_ms) {
  return box().wait(
      status_port_, [n](const std::vector<std::string>& t) { return t.size() >= n; },
      std::chrono::milliseconds(timeout_ms));
}

bool engine_fixture::wait_status(const std::string& status, std::size_t skip, int timeout_ms) {
  // Matches the raw text, which works as long as the engine writes its JSON without spaces around
  // the colon.
  std::string needle = "\"status\":\"" + status + "\"";
  return box().wait(
      status_port_,
      [&](const std::vector<std::string>& t) {
        for (std::size_t i = skip; i < t.size(); ++i)
          if (t[i].find(needle) != std::string::npos) return true;
        return false;
      },
      std::chrono::milliseconds(timeout_ms));
}

std::string engine_fixture::write_config(const std::string& name, const std::string& text) {
  std::string path = dir_ + "/" + name;
  write_text(path, text);
  return path;
}

std::string engine_fixture::options(std::map<std::string, std::string> extra) {
  // try_emplace leaves a port given by the caller alone, so a test can move the listener by
  // passing its own "mixed-port".
  extra.try_emplace("mixed-port", std::to_string(mixed_port_));
  extra.try_emplace("local-dns-port", std::to_string(dns_port_));
  return make_options(extra);
}

bool engine_fixture::start_engine(const std::string& config, std::map<std::string, std::string> extra) {
  std::string path = write_config("config.json", config);
  if (lib().call_options(options(std::move(extra))) != "") return false;
  // Counted before the start, so that the "Started" or "Stopped" of an earlier run in the same
  // test does not end the wait.
  std::size_t before = box().texts(status_port_).size();
  if (lib().call_start(path) != "") return false;
  if (!box().wait(
          status_port_,
          [before](const std::vector<std::string>& t) {
            for (std::size_t i = before; i < t.size(); ++i)
              if (t[i].find("\"Started\"") != std::string::npos || t[i].find("\"Stopped\"") != std::string::npos)
                return true;
            return false;
          },
          std::chrono::seconds(10)))
    return false;
  // The wait ends on either outcome; the last message tells a running engine from a failed start.
  return box().texts(status_port_).back().find("\"Started\"") != std::string::npos;
}

std::vector<nlohmann::json> engine_fixture::group_messages(long long port) {
  std::vector<nlohmann::json> out;
  for (const auto& t : box().texts(port)) out.push_back(nlohmann::json::parse(t));
  return out;
}

}  // namespace engine_test
