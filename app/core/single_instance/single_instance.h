#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace app {

// One running app per user and data directory, so that no second engine
// starts on the same fixed ports: the first process listens on an
// owner-only local socket, a later one asks it to raise its window and ends.
class SingleInstance final : public QObject {
 public:
  // The socket for the app's data directory: in the user's runtime
  // directory when there is one, else in the temporary one.
  static QString socketPathFor(const QString& dataDirectory);

  explicit SingleInstance(QString socketPath);
  ~SingleInstance() override;

  // True when this process is the first (it listens from now on); false
  // when a running one answered and was asked to raise its window.
  bool claim();

  // Runs in the first process whenever a later one starts.
  void setOnRaise(std::function<void()> onRaise) { onRaise_ = std::move(onRaise); }

  const QString& socketPath() const { return path_; }

 private:
  bool askRunningToRaise();
  void onConnection();

  QString path_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void()> onRaise_;
};

}  // namespace app
