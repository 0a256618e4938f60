// The system-proxy journal: set while running, restored on stop, restored
// after a crash on the next start or setup, settings the user changed
// meanwhile left alone. Against the engine's file backend (a stand-in
// desktop) and against gsettings (keyfile backend) where it is installed.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "engine_fixture.h"

namespace engine_test {
namespace {

// A node nobody listens at: these tests carry no traffic.
test_node idle_node() {
  test_node n;
  n.port = 9;
  return n;
}

// An empty text gives an empty object, because parse would throw on it.
nlohmann::json desktop(const std::string& path) {
  std::string t = read_text(path);
  return t.empty() ? nlohmann::json::object() : nlohmann::json::parse(t);
}

class EngineSystemProxy : public engine_fixture {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the paths below are built from its dir_.
    engine_fixture::SetUp();
    settings_ = dir_ + "/desktop.json";
    journal_ = dir_ + "/system-proxy.journal";
    ::setenv("ENGINE_SYSTEM_PROXY", ("file:" + settings_).c_str(), 1);
    // One proxy is set and two are empty, so a restore has to bring back empty values as well as
    // filled ones.
    write_text(settings_, R"({"mode":"auto","http":"10.0.0.1:3128","https":"","socks":""})");
  }
  void TearDown() override {
    // The backend variable stays set while the base fixture tears down, and is removed afterwards
    // so that it does not reach later tests.
    engine_fixture::TearDown();
    ::unsetenv("ENGINE_SYSTEM_PROXY");
  }
  std::string addr() const { return "127.0.0.1:" + std::to_string(mixed_port_); }
  // A journal as a run that crashed after applying would have left it.
  void leave_crash_journal(const std::string& applied_addr) {
    nlohmann::json j = {
        {"backend", "file:" + settings_},
        {"previous", {{"mode", "auto"}, {"http", "10.0.0.1:3128"}, {"https", ""}, {"socks", ""}}},
        {"applied", {{"mode", "manual"}, {"http", applied_addr}, {"https", applied_addr}, {"socks", applied_addr}}}};
    write_text(journal_, j.dump());
    // The engine's settings are in place, except one that the user changed.
    write_text(settings_,
               nlohmann::json(
                   {{"mode", "manual"}, {"http", applied_addr}, {"https", "10.9.9.9:8080"}, {"socks", applied_addr}})
                   .dump());
  }
  // mode, http and socks still had their applied values, so they return to the previous ones. The
  // journal must be gone, or a later start would restore a second time.
  void expect_restored_except_user_change() {
    auto d = desktop(settings_);
    EXPECT_EQ(d["mode"], "auto");
    EXPECT_EQ(d["http"], "10.0.0.1:3128");
    EXPECT_EQ(d["https"], "10.9.9.9:8080") << "changed by the user meanwhile: left alone";
    EXPECT_EQ(d["socks"], "");
    EXPECT_FALSE(file_exists(journal_));
  }
  std::string settings_, journal_;
};

TEST_F(EngineSystemProxy, SetWhileRunningAndRestoredOnStop) {
  ASSERT_TRUE(start_engine(make_config({idle_node()}), {{"set-system-proxy", "true"}}));
  auto d = desktop(settings_);
  EXPECT_EQ(d["mode"], "manual");
  EXPECT_EQ(d["http"], addr());
  EXPECT_EQ(d["https"], addr());
  EXPECT_EQ(d["socks"], addr());
  ASSERT_TRUE(file_exists(journal_)) << "the journal is on disk while the setting is changed";
  auto j = nlohmann::json::parse(read_text(journal_));
  // The journal must hold both sides during the run, since a crash leaves nothing else to restore
  // from.
  EXPECT_EQ(j["previous"]["http"], "10.0.0.1:3128");
  EXPECT_EQ(j["applied"]["http"], addr());

  ASSERT_EQ(lib().call_stop(), "");
  ASSERT_TRUE(wait_status("Stopped"));
  d = desktop(settings_);
  EXPECT_EQ(d["mode"], "auto");
  EXPECT_EQ(d["http"], "10.0.0.1:3128");
  EXPECT_EQ(d["https"], "");
  EXPECT_FALSE(file_exists(journal_));
}

TEST_F(EngineSystemProxy, AUserChangeWhileRunningIsKeptOnStop) {
  ASSERT_TRUE(start_engine(make_config({idle_node()}), {{"set-system-proxy", "true"}}));
  auto d = desktop(settings_);
  // Only socks is changed. The mode must still go back to "auto", which shows that each setting is
  // judged by itself.
  d["socks"] = "192.168.1.5:1080";
  write_text(settings_, d.dump());
  ASSERT_EQ(lib().call_stop(), "");
  ASSERT_TRUE(wait_status("Stopped"));
  d = desktop(settings_);
  EXPECT_EQ(d["mode"], "auto");
  EXPECT_EQ(d["socks"], "192.168.1.5:1080");
}

TEST_F(EngineSystemProxy, OffMeansUntouched) {
  ASSERT_TRUE(start_engine(make_config({idle_node()}), {{"set-system-proxy", "false"}}));
  EXPECT_EQ(desktop(settings_)["mode"], "auto");
  EXPECT_FALSE(file_exists(journal_));
}

TEST_F(EngineSystemProxy, ASimulatedCrashIsRestoredOnTheNextStart) {
  // The address is a fixed one and not that of this run, so the restore has to go by the journal
  // and not by the current port.
  leave_crash_journal("127.0.0.1:4444");
  // The option is off, so the restore must not depend on this run wanting the system proxy.
  ASSERT_TRUE(start_engine(make_config({idle_node()}), {{"set-system-proxy", "false"}}));
  expect_restored_except_user_change();
}

TEST_F(EngineSystemProxy, ASimulatedCrashIsRestoredOnTheNextSetup) {
  leave_crash_journal("127.0.0.1:4444");
  // No start follows, so setup alone has to do the restore.
  ASSERT_EQ(lib().call_setup(dir_, dir_, dir_ + "/tmp", status_port_), "");
  expect_restored_except_user_change();
}

TEST_F(EngineSystemProxy, ARealCrashIsRestoredOnTheNextSetup) {
  // A second process runs the engine with the system proxy on and is killed.
  pid_t child = ::fork();
  // The child runs the test binary afresh by exec. A forked copy has only the thread that called
  // fork, so an engine already loaded in it would lack its other threads.
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the test, whatever ends it
    ::setenv("ENGINE_CRASH_CHILD_DIR", dir_.c_str(), 1);
    ::setenv("ENGINE_CRASH_CHILD_PORT", std::to_string(mixed_port_).c_str(), 1);
    // Keeps the child's googletest output from mixing with the parent's.
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::execl("/proc/self/exe", "engine_tests", "--gtest_filter=EngineCrashChild.*", "--gtest_also_run_disabled_tests",
            nullptr);
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  bool applied = false;
  // Waits up to 200 times 50 ms, which is 10 seconds. The file starts with the mode "auto", so
  // "manual" can only come from the child's engine.
  for (int i = 0; i < 200 && !applied; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string t = read_text(settings_);
    applied = t.find("manual") != std::string::npos;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // Checked only after the kill and waitpid, so a failure here leaves no child running.
  ASSERT_TRUE(applied) << "the child did not set the proxy";
  ASSERT_TRUE(file_exists(journal_));
  // The child got mixed_port_ through its environment, so addr() is also the address that it
  // applied.
  EXPECT_EQ(desktop(settings_)["http"], addr()) << "left behind by the crash";

  ASSERT_EQ(lib().call_setup(dir_, dir_, dir_ + "/tmp", status_port_), "");
  auto d = desktop(settings_);
  EXPECT_EQ(d["mode"], "auto");
  EXPECT_EQ(d["http"], "10.0.0.1:3128");
  EXPECT_EQ(d["socks"], "");
  EXPECT_FALSE(file_exists(journal_));
}

TEST_F(EngineSystemProxy, SetupRemovesJournalTemporariesThatACrashLeftBehind) {
  // The child exits at once and is reaped below, so its process id belongs to no running process
  // when setup looks at the temporaries.
  pid_t gone = ::fork();  // a writer that is no longer running
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  std::string dead = journal_ + ".tmp-" + std::to_string(gone);
  // Process 1 runs as long as the system does, so this name stands for a writer that may still be
  // at work.
  std::string live = journal_ + ".tmp-1";  // another process that still runs
  // The suffix is not a process id, so setup cannot tell a writer from it and has to leave the
  // file alone.
  std::string other = dir_ + "/system-proxy.journal.tmp-x";
  for (const auto& p : {dead, live, other}) write_text(p, "{");
  ASSERT_EQ(lib().call_setup(dir_, dir_, dir_ + "/tmp", status_port_), "");
  EXPECT_FALSE(file_exists(dead));
  EXPECT_TRUE(file_exists(live));
  EXPECT_TRUE(file_exists(other)) << "only the journal's own temporaries";
}

// Runs only inside the child of ARealCrashIsRestoredOnTheNextSetup.
TEST(EngineCrashChild, DISABLED_RunWithSystemProxyUntilKilled) {
  const char* dir = std::getenv("ENGINE_CRASH_CHILD_DIR");
  // The variable is set only by the parent test, so a run of all disabled tests skips this one and
  // does not sit through the sleep.
  if (!dir) GTEST_SKIP();
  auto& lib = engine_library::get();
  std::string d = dir;
  // Nobody reads the status texts here; the parent watches the settings file instead.
  ASSERT_EQ(lib.call_setup(d, d, d + "/tmp", 1), "");
  std::string port = std::getenv("ENGINE_CRASH_CHILD_PORT");
  // The mixed port comes from the parent, which checks the address. The backend variable is
  // inherited from the parent's environment.
  ASSERT_EQ(lib.call_options(make_options(
                {{"mixed-port", port}, {"local-dns-port", std::to_string(free_port())}, {"set-system-proxy", "true"}})),
            "");
  write_text(d + "/child.json", make_config({idle_node()}));
  ASSERT_EQ(lib.call_start(d + "/child.json"), "");
  // Keeps the engine running without a stop, which would restore the settings. The parent polls
  // for about 10 seconds, so its kill comes before these 30 are over.
  std::this_thread::sleep_for(std::chrono::seconds(30));  // killed long before
}

class EngineGsettings : public engine_fixture {
 protected:
  void SetUp() override {
    if (!file_exists("/usr/bin/gsettings")) GTEST_SKIP() << "gsettings is not installed";
    engine_fixture::SetUp();
    // gsettings' keyfile backend: the settings live in a file of the test.
    ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "/xdg").c_str(), 1);
    ::setenv("ENGINE_SYSTEM_PROXY", "gsettings", 1);
    // This must come after the variables are set, so that it asks the test's own backend. A
    // missing schema prints only to stderr, which get discards, so the text is empty.
    if (get("org.gnome.system.proxy", "mode").empty()) GTEST_SKIP() << "the proxy schema is not installed";
    set("org.gnome.system.proxy", "mode", "'none'");
    set("org.gnome.system.proxy.http", "host", "'old.example'");
    set("org.gnome.system.proxy.http", "port", "3128");
  }
  void TearDown() override {
    engine_fixture::TearDown();
    // Runs after a skip as well, so the variables do not leak into other tests.
    for (const char* v : {"GSETTINGS_BACKEND", "XDG_CONFIG_HOME", "ENGINE_SYSTEM_PROXY"}) ::unsetenv(v);
  }
  // The result is in the notation gsettings prints: strings keep their single quotes, as in
  // 'none', and numbers are bare. A failed popen gives an empty text.
  static std::string get(const std::string& schema, const std::string& key) {
    std::string out;
    FILE* p = ::popen(("gsettings get " + schema + " " + key + " 2>/dev/null").c_str(), "r");
    char buf[256];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    if (p) ::pclose(p);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  static void set(const std::string& schema, const std::string& key, const std::string& value) {
    // The double quotes are for the shell and protect the single quotes inside, which gsettings
    // needs around a string: mode "'none'" arrives as 'none'.
    std::system(("gsettings set " + schema + " " + key + " \"" + value + "\"").c_str());
  }
};

TEST_F(EngineGsettings, SetWhileRunningRestoredOnStopUserChangeKept) {
  ASSERT_TRUE(start_engine(make_config({idle_node()}), {{"set-system-proxy", "true"}}));
  EXPECT_EQ(get("org.gnome.system.proxy", "mode"), "'manual'");
  EXPECT_EQ(get("org.gnome.system.proxy.http", "host"), "'127.0.0.1'");
  EXPECT_EQ(get("org.gnome.system.proxy.http", "port"), std::to_string(mixed_port_));
  EXPECT_EQ(get("org.gnome.system.proxy.socks", "port"), std::to_string(mixed_port_));
  set("org.gnome.system.proxy.socks", "host", "'user.example'");  // the user, meanwhile
  ASSERT_EQ(lib().call_stop(), "");
  ASSERT_TRUE(wait_status("Stopped"));
  EXPECT_EQ(get("org.gnome.system.proxy", "mode"), "'none'");
  EXPECT_EQ(get("org.gnome.system.proxy.http", "host"), "'old.example'");
  EXPECT_EQ(get("org.gnome.system.proxy.http", "port"), "3128");
  // SetUp never set this port, so the value to return to is the schema's default, 0.
  EXPECT_EQ(get("org.gnome.system.proxy.socks", "port"), "0");
  // The host is kept although the port of the same proxy was restored, since each key is compared
  // by itself.
  EXPECT_EQ(get("org.gnome.system.proxy.socks", "host"), "'user.example'");
  EXPECT_FALSE(file_exists(dir_ + "/system-proxy.journal"));
}

TEST_F(EngineGsettings, ASimulatedCrashIsRestoredOnTheNextStart) {
  // With this backend a journal entry is named by schema and key with a space between, and its
  // value is in gsettings notation. The desktop is set to the applied values below, so both
  // entries count as unchanged and go back.
  nlohmann::json j = {
      {"backend", "gsettings"},
      {"previous", {{"org.gnome.system.proxy mode", "'none'"}, {"org.gnome.system.proxy.http port", "3128"}}},
      {"applied", {{"org.gnome.system.proxy mode", "'manual'"}, {"org.gnome.system.proxy.http port", "4444"}}}};
  write_text(dir_ + "/system-proxy.journal", j.dump());
  set("org.gnome.system.proxy", "mode", "'manual'");
  set("org.gnome.system.proxy.http", "port", "4444");
  ASSERT_TRUE(start_engine(make_config({idle_node()}), {{"set-system-proxy", "false"}}));
  EXPECT_EQ(get("org.gnome.system.proxy", "mode"), "'none'");
  EXPECT_EQ(get("org.gnome.system.proxy.http", "port"), "3128");
  EXPECT_FALSE(file_exists(dir_ + "/system-proxy.journal"));
}

}  // namespace
}  // namespace engine_test
