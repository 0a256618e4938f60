#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

#include "support/local_http_server.h"

namespace testing_support {

struct FixtureRequest {
  QByteArray method;
  QString path;
  QMap<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;

  // A header's value read as UTF-8.
  QString header(const QByteArray& name) const { return QString::fromUtf8(headers.value(name.toLower())); }
};

struct FixtureReply {
  int status = 200;
  QByteArray reason = "OK";
  QByteArray contentType = "application/json";
  QByteArray body;
  bool closeWithoutAnswer = false;  // drops the connection instead
  int delayMs = 0;

  static FixtureReply json(int status, QByteArray body) {
    FixtureReply r;
    r.status = status;
    r.reason = status == 200 ? QByteArray("OK") : QByteArray();
    r.body = std::move(body);
    return r;
  }
};

// The local HTTP server for API client tests, in the API's terms: every
// request is recorded and answered through a handler (JSON by default).
class ApiFixtureServer : public QObject {
 public:
  using Handler = std::function<FixtureReply(const FixtureRequest&)>;

  explicit ApiFixtureServer(QObject* parent = nullptr);
  ~ApiFixtureServer() override;

  void setHandler(Handler handler) { handler_ = std::move(handler); }
  // Every request gets this answer.
  void setReply(FixtureReply reply);

  quint16 port() const;
  QString baseUrl() const;
  const QList<FixtureRequest>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }

 private:
  LocalHttpServer* http_;
  Handler handler_;
  QList<FixtureRequest> requests_;
};

}  // namespace testing_support
