#pragma once

#include <QByteArray>
#include <QJsonObject>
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
  // Starts it with the demo settings (server/config/dev.json) as `changes`
  // amend them, e.g. {"send_code_interval": 0}.
  bool startWithSettings(const QJsonObject& changes);
  void stop();

  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
  // The app's settings file that matches this server.
  QString settingsPath() const;
  const QString& error() const { return error_; }

  // Calls a test hook (/__test/<name>); answers the body, empty on failure.
  QByteArray hook(const QByteArray& method, const QString& name, const QByteArray& body = {});

  // Forces the next answer(s) of a path (/__test/force): {"path", "code",
  // "msg", "data", "form", "status", "delay_ms", "times"}. False when the
  // server refused the order.
  bool force(const QJsonObject& order);
  // The last code sent to `account` (empty when none).
  QString lastCode(const QString& account);
  // The API paths asked for so far, in order.
  QStringList apiPaths();

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QTemporaryDir> configDir_;
  std::unique_ptr<QProcess> process_;
  quint16 port_ = 0;
  QString error_;
};

}  // namespace testing_support
