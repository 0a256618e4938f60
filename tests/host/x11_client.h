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
  // Whether the window's _NET_WM_STATE lists `state` (e.g. "_NET_WM_STATE_SKIP_TASKBAR").
  bool hasWmState(std::uint64_t window, const char* state);
  // Becomes the tray manager of screen 0 (owner of _NET_SYSTEM_TRAY_S0), so
  // that apps see a system tray; the icons it is asked to dock stay unshown.
  bool claimSystemTray();
  // The window's title (_NET_WM_NAME).
  QString title(std::uint64_t window);

 private:
  void* display_ = nullptr;
  unsigned long trayOwner_ = 0;
};
