#pragma once

#include <QProcess>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#endif

namespace testing_support {

// A test's child ends when the test process does. A test ended without its
// destructors (a sanitizer report, a crash, a time-out) would otherwise leave
// its servers re-parented to init, holding ctest's pipes open and its ports.
inline void dieWithParent(QProcess& process) {
#ifdef Q_OS_LINUX
  const pid_t parent = ::getpid();
  process.setChildProcessModifier([parent] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone between the fork and the call above.
    if (::getppid() != parent) ::_exit(1);
  });
#else
  (void)process;
#endif
}

}  // namespace testing_support
