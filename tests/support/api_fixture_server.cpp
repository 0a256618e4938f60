#include "support/api_fixture_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testing_support {

ApiFixtureServer::ApiFixtureServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (auto* socket = server_->nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
      connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        buffers_.remove(socket);
        socket->deleteLater();
      });
    }
  });
  setReply(FixtureReply::json(200, R"({"code":0,"msg":"ok","data":null})"));
}

ApiFixtureServer::~ApiFixtureServer() = default;

void ApiFixtureServer::setReply(FixtureReply reply) {
  handler_ = [reply](const FixtureRequest&) { return reply; };
}

quint16 ApiFixtureServer::port() const { return server_->serverPort(); }

QString ApiFixtureServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void ApiFixtureServer::onReadable(QTcpSocket* socket) {
  buffers_[socket] += socket->readAll();
  for (;;) {
    // Answering may close the socket, which drops its buffer: look it up again.
    auto it = buffers_.find(socket);
    if (it == buffers_.end()) return;
    QByteArray& buffer = *it;
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    FixtureRequest request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = QString::fromUtf8(first.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray l = lines[i].trimmed();
      const int colon = l.indexOf(':');
      if (colon > 0) request.headers.insert(l.left(colon).trimmed().toLower(), l.mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (buffer.size() < headEnd + 4 + length) return;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    requests_.append(request);
    answer(socket, request);
  }
}

void ApiFixtureServer::answer(QTcpSocket* socket, const FixtureRequest& request) {
  const FixtureReply reply = handler_(request);
  auto send = [socket, reply] {
    if (reply.closeWithoutAnswer) {
      socket->abort();
      return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    socket->disconnectFromHost();
  };
  if (reply.delayMs > 0)
    QTimer::singleShot(reply.delayMs, socket, send);
  else
    send();
}

}  // namespace testing_support
