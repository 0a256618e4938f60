#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testing_support {

// The stand-in API server (python3 -m server.api_server) on a free port of
// 127.0.0.1, started for one test and stopped by its process id. Needs
// KR_SOURCE_DIR (the repository) in the environment.
class StandInApiServer {
 public:
  StandInApiServer() = default;
  ~StandInApiServer();
  StandInApiServer(const StandInApiServer&) = delete;
  StandInApiServer& operator=(const StandInApiServer&) = delete;

  // False (with error()) when it could not be started.
  bool start(const QStringList& extraArgs = {});
  void stop();

  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
  // The app's settings file that matches this server.
  QString settingsPath() const;
  const QString& error() const { return error_; }

  // Calls a test hook (/__test/<name>); answers the body, empty on failure.
  QByteArray hook(const QByteArray& method, const QString& name, const QByteArray& body = {});

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QProcess> process_;
  quint16 port_ = 0;
  QString error_;
};

}  // namespace testing_support
