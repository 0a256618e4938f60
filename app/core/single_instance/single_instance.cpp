/*
 * Lets a second start of the app hand over to the running one through a local socket whose name
 * depends on the data directory. claim first tries to reach a listener and send it the raise line;
 * if none answers, it listens itself, and onConnection later reads that line and runs the
 * callback. Accepting connections needs a running event loop in the first process.
 */
#include "app/core/single_instance/single_instance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace app {

namespace {
// The newline matters: the receiver waits for a complete line before it compares.
constexpr char kRaise[] = "raise\n";
constexpr int kConnectMs = 1000;

// A socket file that another user put there is never trusted or removed.
bool ownedByUs(const QString& path) {
#ifdef Q_OS_UNIX
  const QFileInfo info(path);
  // A path that does not exist passes, since on a first start there is no socket file yet.
  return !info.exists() || info.ownerId() == ::geteuid();
#else
  Q_UNUSED(path);
  return true;
#endif
}
}  // namespace

QString SingleInstance::socketPathFor(const QString& dataDirectory) {
  // The path is cleaned first, so "/a/b/" and "/a/b" give the same socket. Sixteen hex digits keep
  // the name short, as Unix socket paths have a small length limit.
  const QByteArray digest =
      QCryptographicHash::hash(QDir::cleanPath(dataDirectory).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  QString name = QStringLiteral("qingsun-") + QString::fromLatin1(digest) + QStringLiteral(".sock");
#ifdef Q_OS_UNIX
  if (dir.isEmpty()) {
    dir = QDir::tempPath();
    // The temporary directory may be shared between users, so the user id goes into the name to
    // keep their sockets apart.
    name = QStringLiteral("qingsun-%1-").arg(::geteuid()) + QString::fromLatin1(digest) + QStringLiteral(".sock");
  }
#endif
  if (dir.isEmpty()) dir = QDir::tempPath();
  return QDir(dir).filePath(name);
}

SingleInstance::SingleInstance(QString socketPath) : path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::askRunningToRaise() {
  if (!ownedByUs(path_)) return false;
  QLocalSocket socket;
  socket.connectToServer(path_);
  if (!socket.waitForConnected(kConnectMs)) return false;
  socket.write(kRaise);
  // Waits for the write here, because the calling process may end without running an event loop.
  socket.waitForBytesWritten(kConnectMs);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::claim() {
  if (askRunningToRaise()) return false;
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path_)) {
    // Left behind by a process that ended without cleaning up.
    if (server_->serverError() == QAbstractSocket::AddressInUseError && ownedByUs(path_)) {
      QLocalServer::removeServer(path_);
      server_->listen(path_);
    }
  }
  if (!server_->isListening()) {
    qWarning().noquote()
        << QStringLiteral("single instance: cannot listen on %1: %2").arg(path_, server_->errorString());
    // A failed listen does not stop the app: it starts anyway, but later processes cannot reach
    // it.
    server_.reset();
    return true;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
  return true;
}

void SingleInstance::onConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // Data may arrive in pieces, so a partial line waits for the next readyRead. A peer that
      // sends more than 64 bytes without a newline is cut off.
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 64) socket->disconnectFromServer();
        return;
      }
      const QByteArray line = socket->readLine();
      if (line == kRaise && onRaise_) onRaise_();
      socket->disconnectFromServer();
    });
  }
}

}  // namespace app
