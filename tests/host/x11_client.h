#pragma once

#include <QString>
#include <cstdint>

// A minimal X11 client for driving the host's window from a test: find the
// mapped top-level window of a process and ask it to close, the way a window
// manager's close button does.
class X11Client {
 public:
  explicit X11Client(const QString& display);
  ~X11Client();
  X11Client(const X11Client&) = delete;
  X11Client& operator=(const X11Client&) = delete;

  bool isOpen() const { return display_ != nullptr; }
  // 0 when the process has no mapped top-level window.
  std::uint64_t mappedWindowOfProcess(qint64 pid);
  bool isMapped(std::uint64_t window);
  // Sends WM_DELETE_WINDOW.
  void requestClose(std::uint64_t window);

 private:
  void* display_ = nullptr;
};
