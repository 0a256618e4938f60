// Runs tests of this same binary in a child process, so that a crash or an
// abort inside the engine shows as the child's end instead of ending the
// test run. The child tests are DISABLED_ so that only this starts them.
#pragma once

#include <string>

namespace engine_test {

struct child_outcome {
  bool exited = false;  // ended by exit (not by a signal or the time-out)
  int code = -1;        // exit code when exited
  int signal = 0;       // the signal that ended it
  std::string output;   // what it printed

  bool passed() const { return exited && code == 0 && output.find("[  PASSED  ] 1 test") != std::string::npos; }
  std::string describe() const;
};

// Runs the one test that filter names.
child_outcome run_child_test(const std::string& filter, int timeout_s);

}  // namespace engine_test
