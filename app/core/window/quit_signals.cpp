/*
 * Turns SIGTERM, SIGINT and SIGHUP into a single callback on the Qt event loop. The signal handler
 * writes the signal's number into a pipe, a QSocketNotifier sees the pipe become readable, and
 * readPipe() calls the callback at most once, outside signal context.
 */
#include "app/core/window/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

namespace app {

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kSignals.size()];

void onSignal(int signal) {
  // Only what is safe in a signal handler: one write, errno kept.
  const int saved = errno;
  const char number = static_cast<char>(signal);
  if (g_pipe[1] >= 0) (void)!::write(g_pipe[1], &number, 1);
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
  // The pipe is shared by the process, so a further instance made while it is open installs
  // nothing.
  if (g_pipe[0] >= 0 || ::pipe(g_pipe) != 0) return;
  for (int fd : g_pipe) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
  struct sigaction action {};
  action.sa_handler = app::onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  installed_ = true;
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    if (::sigaction(kSignals[i], &action, &g_previous[i]) != 0) installed_ = false;
}

QuitSignals::~QuitSignals() {
  if (g_pipe[0] < 0 || !notifier_) return;
  // The old handlers come back before the pipe closes, so no signal can write to a closed or
  // reused descriptor.
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  delete notifier_;
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::readPipe() {
  unsigned char numbers[16];
  // The loop empties the non-blocking pipe and keeps the newest number: SIGINT (2) followed by
  // SIGTERM (15) leaves 15. Zero means nothing was read.
  int last = 0;
  ssize_t n;
  while ((n = ::read(g_pipe[0], numbers, sizeof numbers)) > 0) last = numbers[n - 1];
  // One quit: a second signal while it runs changes nothing (it is bounded).
  if (last == 0 || told_) return;
  told_ = true;
  if (onSignal_) onSignal_(last);
}

}  // namespace app
