/*
 * Runs a Python server as a child process and talks to it over HTTP. start() hands the child
 * temporary paths, waits for the file in which it reports its port, and keeps that port for
 * baseUrl(). hook() builds its address from there, and force(), lastCode() and apiPaths() all go
 * through hook(), so they need a successful start first.
 */
#include "support/stand_in_api_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "support/dies_with_parent.h"
#include "support/event_loop.h"

namespace testing_support {

// The child is stopped before the members go, because destroying dir_ and configDir_ deletes the
// directories it was given.
StandInApiServer::~StandInApiServer() { stop(); }

// Empty until start() has made the directory. The same path is passed to the child with
// --write-app-settings.
QString StandInApiServer::settingsPath() const {
  return dir_ ? dir_->filePath(QStringLiteral("settings.json")) : QString();
}

bool StandInApiServer::startWithSettings(const QJsonObject& changes) {
  QFile seed(qEnvironmentVariable("KR_SOURCE_DIR") + QStringLiteral("/server/config/dev.json"));
  if (!seed.open(QIODevice::ReadOnly)) {
    error_ = QStringLiteral("no demo settings at ") + seed.fileName();
    return false;
  }
  QJsonObject settings = QJsonDocument::fromJson(seed.readAll()).object();
  // This replaces or adds top-level keys only: {"send_code_interval": 0} changes that one value,
  // while a nested object in `changes` replaces the whole object of that name.
  for (auto it = changes.begin(); it != changes.end(); ++it) settings.insert(it.key(), it.value());
  // The file has to outlive this function for the child to read it, so its directory is a member;
  // dir_ cannot hold it, as start() makes that one anew.
  configDir_ = std::make_unique<QTemporaryDir>();
  QFile out(configDir_->filePath(QStringLiteral("server.json")));
  if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(settings).toJson()) < 0) {
    error_ = QStringLiteral("cannot write ") + out.fileName();
    return false;
  }
  // Closing writes out what is still buffered, so the child finds the complete file.
  out.close();
  return start({QStringLiteral("--config"), out.fileName()});
}

bool StandInApiServer::start(const QStringList& extraArgs) {
  const QString source = qEnvironmentVariable("KR_SOURCE_DIR");
  if (source.isEmpty() || !QFile::exists(source + QStringLiteral("/server/api_server/__main__.py"))) {
    error_ = QStringLiteral("KR_SOURCE_DIR does not hold the stand-in server");
    return false;
  }
  dir_ = std::make_unique<QTemporaryDir>();
  const QString portFile = dir_->filePath(QStringLiteral("port"));
  process_ = std::make_unique<QProcess>();
  process_->setWorkingDirectory(source);
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  dieWithParent(*process_);
  // Port 0 lets the system pick a free port, so parallel runs do not collide; the number is known
  // only from the port file.
  QStringList args{QStringLiteral("-m"),
                   QStringLiteral("server.api_server"),
                   QStringLiteral("--port"),
                   QStringLiteral("0"),
                   QStringLiteral("--port-file"),
                   portFile,
                   QStringLiteral("--write-app-settings"),
                   settingsPath(),
                   QStringLiteral("--storage-dir"),
                   dir_->filePath(QStringLiteral("objects")),
                   QStringLiteral("--quiet")};
  args += extraArgs;
  process_->start(QStringLiteral("python3"), args);
  if (!process_->waitForStarted(5000)) {
    error_ = QStringLiteral("python3 did not start: ") + process_->errorString();
    return false;
  }
  // The child's exit ends the wait as well, so a server that fails at once does not cost the full
  // 15 seconds. In that case no port file exists and opening it below fails.
  const bool up =
      processUntil([&] { return QFile::exists(portFile) || process_->state() == QProcess::NotRunning; }, 15000);
  QFile f(portFile);
  if (!up || !f.open(QIODevice::ReadOnly)) {
    error_ = QStringLiteral("the stand-in server did not come up");
    stop();
    return false;
  }
  // Text that is no number gives 0, which counts as a failed start; "49152" with a line break
  // after it gives 49152.
  port_ = static_cast<quint16>(f.readAll().trimmed().toUInt());
  return port_ != 0;
}

void StandInApiServer::stop() {
  // A child that never started or has already ended needs nothing, so stop() may be called again,
  // as the destructor does after a failed start.
  if (!process_ || process_->state() == QProcess::NotRunning) return;
  process_->terminate();  // SIGTERM to our own child, by its id
  // The child has five seconds to end by itself. After that it is killed, and the second wait
  // collects it.
  if (!process_->waitForFinished(5000)) {
    process_->kill();
    process_->waitForFinished(2000);
  }
}

QByteArray StandInApiServer::hook(const QByteArray& method, const QString& name, const QByteArray& body) {
  QNetworkAccessManager nam;
  QNetworkRequest request(QUrl(baseUrl() + QStringLiteral("/__test/") + name));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply* reply = nam.sendCustomRequest(request, method, body);
  // The reply makes progress only while events are processed, so the loop runs here and the call
  // looks synchronous to the test.
  processUntil([reply] { return reply->isFinished(); }, 10000);
  const QByteArray out = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
  reply->deleteLater();
  return out;
}

bool StandInApiServer::force(const QJsonObject& order) {
  // hook() answers an empty body on a network or HTTP error, so any body at all counts as
  // accepted.
  return !hook("POST", QStringLiteral("force"), QJsonDocument(order).toJson()).isEmpty();
}

QString StandInApiServer::lastCode(const QString& account) {
  // Encoding keeps characters with a meaning in a query inside the value: an account starting with
  // "+86" is sent as "%2B86".
  const auto sent = QJsonDocument::fromJson(
      hook("GET", QStringLiteral("last_code?account=") + QString::fromLatin1(QUrl::toPercentEncoding(account))));
  return sent.object().value(QStringLiteral("code")).toString();
}

QStringList StandInApiServer::apiPaths() {
  QStringList out;
  // A failed hook parses to a null document, whose array is empty, so the result is then an empty
  // list.
  const auto list = QJsonDocument::fromJson(hook("GET", QStringLiteral("api_requests"))).array();
  for (const auto& r : list) out << r.toObject().value(QStringLiteral("path")).toString();
  return out;
}

}  // namespace testing_support
