#include "support/stand_in_api_server.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "support/dies_with_parent.h"
#include "support/event_loop.h"

namespace testing_support {

StandInApiServer::~StandInApiServer() { stop(); }

QString StandInApiServer::settingsPath() const {
  return dir_ ? dir_->filePath(QStringLiteral("settings.json")) : QString();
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
  const bool up =
      processUntil([&] { return QFile::exists(portFile) || process_->state() == QProcess::NotRunning; }, 15000);
  QFile f(portFile);
  if (!up || !f.open(QIODevice::ReadOnly)) {
    error_ = QStringLiteral("the stand-in server did not come up");
    stop();
    return false;
  }
  port_ = static_cast<quint16>(f.readAll().trimmed().toUInt());
  return port_ != 0;
}

void StandInApiServer::stop() {
  if (!process_ || process_->state() == QProcess::NotRunning) return;
  process_->terminate();  // SIGTERM to our own child, by its id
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
  processUntil([reply] { return reply->isFinished(); }, 10000);
  const QByteArray out = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
  reply->deleteLater();
  return out;
}

}  // namespace testing_support
