// A fake of the engine library for tests: records calls, answers scripted
// results and posts scripted messages through the posting interface.
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "abi/kr_post_api.h"
#include "fake_engine/fake_engine_control.h"

// C linkage keeps the names unmangled so they can be looked up by string; default visibility
// exports them even when the build hides symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// All state of the fake, guarded by mutex. The entry points and the fake_ control functions share
// this one instance.
struct State {
  std::mutex mutex;
  const KrPostApi* api = nullptr;
  long long statusPort = 0;
  std::map<int, long long> commandPorts;
  std::vector<std::string> calls;
  std::map<std::string, std::string> results;
  std::map<std::string, std::vector<std::pair<int, std::string>>> posts;
  // A deque, because push_back leaves existing elements where they are. A vector could move its
  // strings and break pointers already handed out.
  std::deque<std::string> returned;  // keeps answers alive: the caller never frees them
  std::string callsText;
  unsigned long long lastThread = 0;
};

State& state() {
  static State s;
  return s;
}

std::string text(const char* s) { return s ? std::string(s) : std::string("<null>"); }

// The caller must hold the mutex. post_text runs under that lock, so it must not call back into
// this library: the mutex is not recursive. Without an interface or a port the result is 0.
int postLocked(State& s, long long port, const std::string& msg) {
  if (!s.api || !s.api->post_text || port == 0) return 0;
  return s.api->post_text(s.api->context, port, msg.data(), msg.size());
}

// Records the call, posts what is scripted for it and answers its result
// (`fallback` when none is scripted).
char* answer(const std::string& entry, const std::string& line, const std::string& fallback = {}) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.calls.push_back(line);
  // Set only here, so the fake_ control functions do not change which thread is reported.
  s.lastThread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  for (const auto& [target, msg] : s.posts[entry]) {
    // Texts for the group target go to the port of command client 13. When that client is not
    // running the port is 0 and the text is dropped.
    const auto group = s.commandPorts.find(13);
    postLocked(s, target == FAKE_STATUS_PORT ? s.statusPort : (group == s.commandPorts.end() ? 0 : group->second), msg);
  }
  // A scripted result wins over the fallback, even when it is the empty string.
  const auto it = s.results.find(entry);
  s.returned.push_back(it == s.results.end() ? fallback : it->second);
  return s.returned.back().data();
}

// Takes the lock itself, so it must be called without holding it.
bool scripted(const std::string& entry) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.results.contains(entry);
}

// Returns an empty string on success and an error text otherwise, which parse passes on as its
// answer.
std::string copyFile(const std::string& to, const std::string& from) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return "open " + from + ": no such file";
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  return out ? std::string() : "write " + to + ": failed";
}

}  // namespace

FAKE_EXPORT void setupOnce(void* api) {
  State& s = state();
  {
    // The inner scope frees the mutex before answer() locks it again; holding it across that call
    // would deadlock. The other entry points that change state do the same.
    std::lock_guard lock(s.mutex);
    s.api = static_cast<const KrPostApi*>(api);
  }
  answer("setupOnce", "setupOnce()");
}

FAKE_EXPORT char* setup(char* base, char* working, char* temp, long long port, unsigned char debug) {
  State& s = state();
  // A scripted result leaves the earlier status port in place, as a failed setup would. Otherwise
  // the port is stored before answer(), so texts scripted for "setup" already reach the new port.
  if (!scripted("setup")) {
    std::lock_guard lock(s.mutex);
    s.statusPort = port;
  }
  return answer("setup", "setup(" + text(base) + "," + text(working) + "," + text(temp) + "," + std::to_string(port) +
                             "," + std::to_string(debug) + ")");
}

FAKE_EXPORT char* parse(char* finalPath, char* tempPath, unsigned char debug) {
  const std::string line = "parse(" + text(finalPath) + "," + text(tempPath) + "," + std::to_string(debug) + ")";
  // Returns early because the copy is an argument and would run before answer() could choose the
  // scripted result.
  if (scripted("parse")) return answer("parse", line);
  return answer("parse", line, copyFile(text(finalPath), text(tempPath)));
}

FAKE_EXPORT char* changeConfigOptions(char* json) {
  return answer("changeConfigOptions", "changeConfigOptions(" + text(json) + ")");
}

FAKE_EXPORT char* start(char* path, unsigned char disableMemoryLimit) {
  return answer("start", "start(" + text(path) + "," + std::to_string(disableMemoryLimit) + ")");
}

FAKE_EXPORT char* stop() { return answer("stop", "stop()"); }

FAKE_EXPORT char* restart(char* path, unsigned char disableMemoryLimit) {
  return answer("restart", "restart(" + text(path) + "," + std::to_string(disableMemoryLimit) + ")");
}

FAKE_EXPORT char* startCommandClient(int command, long long port) {
  State& s = state();
  // As in setup, a scripted result means the client does not count as running. Starting the same
  // command again replaces its port.
  if (!scripted("startCommandClient")) {
    std::lock_guard lock(s.mutex);
    s.commandPorts[command] = port;
  }
  return answer("startCommandClient",
                "startCommandClient(" + std::to_string(command) + "," + std::to_string(port) + ")");
}

FAKE_EXPORT char* stopCommandClient(int command) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    // Erased whether or not a result is scripted, and before answer(): group texts scripted for
    // the stop of client 13 are therefore not delivered.
    s.commandPorts.erase(command);
  }
  return answer("stopCommandClient", "stopCommandClient(" + std::to_string(command) + ")");
}

#ifndef FAKE_OMIT_URL_TEST
FAKE_EXPORT char* urlTest(char* tag) { return answer("urlTest", "urlTest(" + text(tag) + ")"); }
#endif

// The strings in returned are kept, so answers handed out before the reset remain valid.
FAKE_EXPORT void fake_reset(void) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.calls.clear();
  s.results.clear();
  s.posts.clear();
}

FAKE_EXPORT void fake_set_result(const char* entry, const char* result) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // A null result is stored as "", which still counts as scripted: parse then stops copying and
  // setup stops storing its port.
  s.results[text(entry)] = result ? result : "";
}

FAKE_EXPORT void fake_post_on_call(const char* entry, int target, const char* msg) {
  // Adds to the list for that entry instead of replacing it. A target other than FAKE_STATUS_PORT
  // is treated as the group port.
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.posts[text(entry)].emplace_back(target, text(msg));
}

FAKE_EXPORT int fake_post_status(const char* msg) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return postLocked(s, s.statusPort, text(msg));
}

FAKE_EXPORT int fake_post_groups(const char* msg) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const auto it = s.commandPorts.find(13);
  return it == s.commandPorts.end() ? 0 : postLocked(s, it->second, text(msg));
}

FAKE_EXPORT const char* fake_calls(void) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::ostringstream out;
  for (const auto& c : s.calls) out << c << '\n';
  // Kept in the shared state because the returned pointer must outlive this function.
  s.callsText = out.str();
  return s.callsText.c_str();
}

FAKE_EXPORT size_t fake_call_count(void) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.calls.size();
}

FAKE_EXPORT long long fake_status_port(void) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.statusPort;
}

FAKE_EXPORT long long fake_command_port(int command) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const auto it = s.commandPorts.find(command);
  return it == s.commandPorts.end() ? 0 : it->second;
}

FAKE_EXPORT unsigned long long fake_last_call_thread(void) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.lastThread;
}
