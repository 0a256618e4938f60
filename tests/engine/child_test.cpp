/*
 * Starts this binary again through /proc/self/exe with a filter, so the chosen test runs in a
 * fresh process image instead of a bare fork. Standard output and error go to a file in a
 * temporary directory, and the parent polls for the end until the deadline.
 */
#include "child_test.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "test_net.h"

namespace engine_test {

std::string child_outcome::describe() const {
  std::string how = exited   ? "exit code " + std::to_string(code)
                    : signal ? "signal " + std::to_string(signal)
                             : std::string("time-out");
  return "child ended by " + how + "; its output:\n" + output;
}

child_outcome run_child_test(const std::string& filter, int timeout_s) {
  std::string dir = make_temp_dir();
  std::string out_path = dir + "/child.out";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the test, whatever ends it
    int fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::string f = "--gtest_filter=" + filter;
    ::execl("/proc/self/exe", "engine_tests", f.c_str(), "--gtest_also_run_disabled_tests", nullptr);
    ::_exit(127);
  }
  child_outcome r;
  // With no child the default outcome goes back: not exited and code -1, so passed() is false.
  if (pid < 0) return r;
  int status = 0;
  bool ended = false;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  while (std::chrono::steady_clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The kill is not recorded in r.signal, so describe() reports a time-out rather than signal 9.
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  } else if (WIFEXITED(status)) {
    r.exited = true;
    r.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    r.signal = WTERMSIG(status);
  }
  // Read after the child is reaped and before its directory is removed.
  r.output = read_text(out_path);
  std::system(("rm -rf '" + dir + "'").c_str());
  return r;
}

}  // namespace engine_test
