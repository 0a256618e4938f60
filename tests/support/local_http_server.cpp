/*
 * Accepts connections on a loopback port and collects each socket's bytes until a whole request is
 * there, then records it and asks the handler for a reply. The reply is sent at once, after a
 * delay, or on releaseHeld(). An entry in `buffers_` marks a socket still owed an answer; it is
 * removed before answering, which is how a peer that gave up is told from a normal close.
 * Everything runs on Qt signals, so the thread's event loop must turn.
 */
#include "support/local_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testing_support {

namespace {

QByteArray reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : server_(new QTcpServer(this)), handler_(std::move(handler)) {
  // Port 0 lets the system choose a free one, which port() then reports.
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

LocalHttpServer::~LocalHttpServer() = default;

quint16 LocalHttpServer::port() const { return server_->serverPort(); }

QString LocalHttpServer::url(const QString& pathAndQuery) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery);
}

quint16 LocalHttpServer::unusedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

void LocalHttpServer::onConnection() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    buffers_[socket];
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      // erase() yields 1 only while the entry exists, so a connection closed after its answer is
      // not counted.
      if (buffers_.erase(socket)) ++closedByPeer_;
      socket->deleteLater();
    });
  }
}

void LocalHttpServer::onData(QTcpSocket* socket) {
  auto it = buffers_.find(socket);
  if (it == buffers_.end()) return;
  QByteArray& buffer = it->second;
  buffer += socket->readAll();
  const auto end = buffer.indexOf("\r\n\r\n");
  // A request may arrive in pieces: the bytes stay buffered and parsing starts over with the next
  // readyRead.
  if (end < 0) return;
  RecordedRequest request;
  const QList<QByteArray> lines = buffer.left(end).split('\n');
  // value() gives an empty array for a missing part, so a malformed request line leaves method or
  // target empty.
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  request.method = first.value(0);
  request.target = first.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const auto colon = lines[i].indexOf(':');
    if (colon > 0) request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
  }
  const int length = request.headers.contains("content-length") ? request.headers["content-length"].toInt() : 0;
  // The 4 is the blank line's "\r\n\r\n": with `end` at 50 and a length of 10, 64 bytes are
  // needed.
  if (buffer.size() < end + 4 + length) return;
  request.body = buffer.mid(end + 4, length);
  buffers_.erase(it);
  // Recorded before the handler runs, so a handler that reads requestCount() finds its own request
  // included.
  requests_.push_back(request);

  const CannedReply reply = handler_ ? handler_(request) : CannedReply{404, {}, "not found"};
  if (reply.hold) {
    buffers_[socket];  // still counted when the client gives up
    held_.push_back(socket);
    return;
  }
  answer(socket, reply);
}

void LocalHttpServer::releaseHeld(const CannedReply& reply) {
  // Emptying `held_` first means a second release does not answer the same sockets again.
  for (QTcpSocket* socket : std::exchange(held_, {})) {
    if (!buffers_.erase(socket)) continue;  // the client already left
    answer(socket, reply);
  }
}

void LocalHttpServer::answer(QTcpSocket* socket, const CannedReply& reply) {
  if (reply.delayMs > 0)
    QTimer::singleShot(reply.delayMs, socket, [socket, reply] { send(socket, reply); });
  else
    send(socket, reply);
}

void LocalHttpServer::send(QTcpSocket* socket, const CannedReply& reply) {
  if (reply.drop) {
    socket->abort();
    return;
  }
  QByteArray out =
      "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason.value_or(reason(reply.status)) + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
  socket->write(out);
  // Closes only after the pending bytes are written, unlike abort() above.
  socket->disconnectFromHost();
}

}  // namespace testing_support
