#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace testing_support {

// One request as the server read it; header names are lower-case.
struct RecordedRequest {
  QByteArray method;
  QByteArray target;  // "/path?q" or, for a proxy request, the absolute URL
  std::map<QByteArray, QByteArray> headers;
  QByteArray body;
  bool hasHeader(const QByteArray& name) const { return headers.contains(name); }
};

struct CannedReply {
  int status = 200;
  std::vector<std::pair<QByteArray, QByteArray>> headers;  // repeated names allowed
  QByteArray body;
  bool hold = false;                 // never answer (the client has to give up or cancel)
  std::optional<QByteArray> reason;  // the status line's phrase; none: the usual one
  int delayMs = 0;                   // answered this late
  bool drop = false;                 // the connection is cut instead of answered
};

// A small HTTP/1.1 server on 127.0.0.1 for tests: every request is recorded
// and answered by the handler (one request per connection), at once, late,
// never or with the connection cut. It also serves as an HTTP proxy, since it
// answers absolute-form targets the same way.
class LocalHttpServer : public QObject {
 public:
  using Handler = std::function<CannedReply(const RecordedRequest&)>;

  explicit LocalHttpServer(Handler handler = {});
  ~LocalHttpServer() override;

  quint16 port() const;
  QString url(const QString& pathAndQuery = QStringLiteral("/")) const;
  void setHandler(Handler handler) { handler_ = std::move(handler); }
  const std::vector<RecordedRequest>& requests() const { return requests_; }
  std::size_t requestCount() const { return requests_.size(); }
  // Sockets whose peer closed them (e.g. after a cancelled request).
  std::size_t closedByPeer() const { return closedByPeer_; }

  // Answers every request held so far with `reply`.
  void releaseHeld(const CannedReply& reply);

  // A port on 127.0.0.1 that nothing listens on (bound, then released).
  static quint16 unusedPort();

 private:
  void onConnection();
  void onData(QTcpSocket* socket);
  static void answer(QTcpSocket* socket, const CannedReply& reply);
  static void send(QTcpSocket* socket, const CannedReply& reply);

  QTcpServer* server_;
  Handler handler_;
  std::vector<RecordedRequest> requests_;
  std::map<QTcpSocket*, QByteArray> buffers_;
  std::vector<QTcpSocket*> held_;
  std::size_t closedByPeer_ = 0;
};

}  // namespace testing_support
