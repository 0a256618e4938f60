#pragma once

// The application's answers to the platform. The app lives in the tray, so
// closing its last window must not end the process.
class AppDelegate {
 public:
  bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
};
