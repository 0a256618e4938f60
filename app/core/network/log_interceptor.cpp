/*
 * Prints each request, answer and error that passes through the chain and returns it unchanged.
 * Masking applies to the printed copy only, through log_masking, so the values sent and received
 * stay intact. What a request prints depends on this step's place in the chain, as changes made by
 * later steps do not show.
 */
#include "app/core/network/log_interceptor.h"

#include <QDebug>

#include "app/core/network/log_masking.h"

namespace app {

namespace {

void line(const QString& text) { qDebug().noquote() << text; }

}  // namespace

rt::Task<RequestOptions> LogInterceptor::onRequest(RequestOptions options) {
  line(QStringLiteral("*** Request ***"));
  line(QStringLiteral("uri: ") + options.url());
  line(QStringLiteral("method: ") + options.method);
  line(QStringLiteral("connectTimeout: %1 ms, receiveTimeout: %2 ms")
           .arg(options.connectTimeoutMs)
           .arg(options.receiveTimeoutMs));
  line(QStringLiteral("headers:"));
  // A secret header is still listed by name with its value replaced, so the log shows that it was
  // sent.
  for (const auto& [name, value] : options.headers.entries())
    line(QStringLiteral(" ") + name + QStringLiteral(": ") +
         (log_masking::isSecretHeader(name) ? QString::fromLatin1(log_masking::kMask) : value));
  if (options.hasBody()) {
    line(QStringLiteral("data:"));
    line(log_masking::bodyText(options.body));
  }
  co_return options;
}

rt::Task<HttpAnswer> LogInterceptor::onResponse(HttpAnswer answer) {
  line(QStringLiteral("*** Response ***"));
  line(QStringLiteral("uri: ") + answer.request.url());
  line(QStringLiteral("statusCode: ") + QString::number(answer.statusCode));
  line(QStringLiteral("Response Text:"));
  line(log_masking::bodyText(answer.body, log_masking::answerSecrets()));
  co_return answer;
}

rt::Task<HttpError> LogInterceptor::onError(HttpError error) {
  line(QStringLiteral("*** Request error ***"));
  line(QStringLiteral("uri: ") + error.request.url());
  line(error.message);
  // An answer is present only when the server replied with a usable body and a failing status;
  // time-outs and connection failures have just the message.
  if (error.answer) line(log_masking::bodyText(error.answer->body, log_masking::answerSecrets()));
  co_return error;
}

}  // namespace app
