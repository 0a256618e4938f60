#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace app {

// SIGTERM, SIGINT and SIGHUP (a log-out, a shut-down, `kill`, a closed
// terminal) end the app the way "退出" does, so the desktop's proxy setting is
// put back. The handler itself only writes the signal's number to a pipe; the
// UI loop reads it and calls `onSignal` once. One instance at a time; the
// destructor puts the earlier handlers back.
class QuitSignals : public QObject {
  Q_OBJECT

 public:
  explicit QuitSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // False when the pipe or a handler could not be set up (the signals then
  // keep their default action).
  bool installed() const { return installed_; }

 private:
  void readPipe();

  std::function<void(int)> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
  bool installed_ = false;
  bool told_ = false;
};

}  // namespace app
