/*
 * Turns each request reaching the local HTTP server into a FixtureRequest, records it, asks the
 * current handler for an answer and translates that back, including a delay or a dropped
 * connection. The handler is looked up per request, so a new one applies from the next request on.
 */
#include "support/api_fixture_server.h"

namespace testing_support {

ApiFixtureServer::ApiFixtureServer(QObject* parent) : QObject(parent), http_(new LocalHttpServer()) {
  http_->setParent(this);
  http_->setHandler([this](const RecordedRequest& r) {
    FixtureRequest request;
    request.method = r.method;
    request.path = QString::fromUtf8(r.target);
    for (const auto& [name, value] : r.headers) request.headers.insert(name, value);
    request.body = r.body;
    // Recorded before the handler runs, so a handler that looks at requests() finds the current
    // one last.
    requests_.append(request);
    const FixtureReply reply = handler_(request);
    CannedReply out;
    out.status = reply.status;
    out.reason = reply.reason;
    out.headers = {{"Content-Type", reply.contentType}};
    out.body = reply.body;
    out.delayMs = reply.delayMs;
    out.drop = reply.closeWithoutAnswer;
    return out;
  });
  // Without a first answer, an early request would call an empty std::function, which throws.
  setReply(FixtureReply::json(200, R"({"code":0,"msg":"ok","data":null})"));
}

ApiFixtureServer::~ApiFixtureServer() = default;

void ApiFixtureServer::setReply(FixtureReply reply) {
  handler_ = [reply](const FixtureRequest&) { return reply; };
}

quint16 ApiFixtureServer::port() const { return http_->port(); }

QString ApiFixtureServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

}  // namespace testing_support
