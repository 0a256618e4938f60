#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "proxy_core/core/http_client/dio_http_client.h"
#include "proxy_core/core/http_client/http_error.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"
#include "support/local_http_server.h"
#include "support/task_outcome.h"

using namespace proxy_core;
using testing_support::CannedReply;
using testing_support::LocalHttpServer;
using testing_support::processUntil;
using testing_support::start;

namespace {

std::optional<HttpError> httpError(std::exception_ptr e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const HttpError& h) {
    return h;
  } catch (...) {
  }
  return std::nullopt;
}

CannedReply ok(QByteArray body = "{}") { return {200, {{"Content-Type", "application/json"}}, std::move(body)}; }

}  // namespace

class DioHttpClientTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  testing_support::FakeClock clock;
  DioHttpClient client{QStringLiteral("TestAgent/1.0"), clock};
  QString file() const { return dir.filePath(QStringLiteral("out.json")); }

  std::shared_ptr<testing_support::TaskOutcome<HttpResponse>> run(const QString& url,
                                                                  std::shared_ptr<CancelToken> token = nullptr) {
    auto outcome = start(client.download(url, file(), std::move(token)));
    return outcome;
  }
};

TEST_F(DioHttpClientTest, WritesTheBodyOwnerOnlyAndReturnsHeaders) {
  LocalHttpServer server([](const auto&) {
    return CannedReply{
        200, {{"Profile-Title", "Mine"}, {"subscription-userinfo", "upload=1; download=2"}}, "{\"a\":1}"};
  });
  auto out = run(server.url(QStringLiteral("/sub.json")));
  ASSERT_TRUE(processUntil([&] { return out->done; }));
  ASSERT_FALSE(out->error) << rt::describeError(out->error).toStdString();
  EXPECT_EQ(out->value->statusCode, 200);
  EXPECT_EQ(out->value->headers.at(QStringLiteral("profile-title")), QStringList{QStringLiteral("Mine")});
  QFile f(file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("{\"a\":1}"));
  EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  EXPECT_EQ(server.requests().at(0).headers.at("user-agent"), QByteArray("TestAgent/1.0"));
}

TEST_F(DioHttpClientTest, BasicAuthorizationComesFromTheUserInfoAsWritten) {
  LocalHttpServer server([](const auto&) { return ok(); });
  struct Case {
    QString userInfo;
    std::optional<QByteArray> header;
  };
  const Case cases[] = {
      {QStringLiteral("user:p%40ss@"), QByteArray("Basic ") + QByteArray("user:p%40ss").toBase64()},
      {QStringLiteral("token@"), QByteArray("Basic ") + QByteArray("token").toBase64()},
      {QString(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.userInfo.toStdString());
    const auto before = server.requestCount();
    auto out = run(QStringLiteral("http://") + c.userInfo + QStringLiteral("127.0.0.1:") +
                   QString::number(server.port()) + QStringLiteral("/sub?x=1"));
    ASSERT_TRUE(processUntil([&] { return out->done; }));
    ASSERT_FALSE(out->error) << rt::describeError(out->error).toStdString();
    const auto& request = server.requests().at(before);
    EXPECT_EQ(request.target, QByteArray("/sub?x=1"));  // no credentials in the request line
    if (c.header) {
      EXPECT_EQ(request.headers.at("authorization"), *c.header);
    } else {
      EXPECT_FALSE(request.hasHeader("authorization"));
    }
  }
}

TEST_F(DioHttpClientTest, AuthorizationStaysWithItsOriginAcrossRedirects) {
  LocalHttpServer elsewhere([](const auto&) { return ok(); });
  LocalHttpServer origin([&](const testing_support::RecordedRequest& r) {
    if (r.target == "/first") return CannedReply{302, {{"Location", "/second"}}, {}};
    return CannedReply{302, {{"Location", elsewhere.url(QStringLiteral("/third")).toUtf8()}}, {}};
  });
  auto out = run(QStringLiteral("http://user:secret@127.0.0.1:%1/first").arg(origin.port()));
  ASSERT_TRUE(processUntil([&] { return out->done; }));
  ASSERT_FALSE(out->error) << rt::describeError(out->error).toStdString();
  ASSERT_EQ(origin.requestCount(), 2u);
  EXPECT_TRUE(origin.requests().at(1).hasHeader("authorization"));
  ASSERT_EQ(elsewhere.requestCount(), 1u);
  EXPECT_FALSE(elsewhere.requests().at(0).hasHeader("authorization"));
}

TEST_F(DioHttpClientTest, RetriesTransientStatusesOneTwoAndThreeSecondsApart) {
  LocalHttpServer server([](const auto&) { return CannedReply{503, {}, "busy"}; });
  auto out = run(server.url(QStringLiteral("/sub")));
  ASSERT_TRUE(processUntil([&] { return server.requestCount() == 1 && clock.pendingTimers() == 1; }));
  for (int wait : {1000, 2000, 3000}) {
    SCOPED_TRACE(wait);
    const auto before = server.requestCount();
    clock.advance(rt::Millis(wait - 1));
    testing_support::drainEvents();
    EXPECT_EQ(server.requestCount(), before);
    clock.advance(rt::Millis(1));
    ASSERT_TRUE(
        processUntil([&] { return server.requestCount() == before + 1 && (clock.pendingTimers() == 1 || out->done); }));
  }
  ASSERT_TRUE(processUntil([&] { return out->done; }));
  auto error = httpError(out->error);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->statusCode(), 503);
  EXPECT_EQ(server.requestCount(), 4u);
}

TEST_F(DioHttpClientTest, PermanentStatusesAndSuccessAreNotRetried) {
  int calls = 0;
  LocalHttpServer server([&](const auto&) { return ++calls == 1 ? CannedReply{404, {}, "gone"} : ok(); });
  auto out = run(server.url(QStringLiteral("/sub")));
  ASSERT_TRUE(processUntil([&] { return out->done; }));
  auto error = httpError(out->error);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->statusCode(), 404);
  EXPECT_EQ(clock.pendingTimers(), 0u);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(DioHttpClientTest, RetryPolicyTable) {
  RetryPolicy policy;
  struct Case {
    HttpError error;
    bool retried;
  };
  const Case cases[] = {
      {HttpError(HttpError::Kind::badResponse, "503", 503), true},
      {HttpError(HttpError::Kind::badResponse, "429", 429), true},
      {HttpError(HttpError::Kind::badResponse, "599", 599), true},
      {HttpError(HttpError::Kind::badResponse, "no status"), true},
      {HttpError(HttpError::Kind::badResponse, "404", 404), false},
      {HttpError(HttpError::Kind::badResponse, "501", 501), false},
      {HttpError(HttpError::Kind::connectionError, "refused"), true},
      {HttpError(HttpError::Kind::timeout, "slow"), true},
      {HttpError(HttpError::Kind::cancelled, "user"), false},
      {HttpError(HttpError::Kind::format, "garbled"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(policy.shouldRetry(c.error), c.retried) << c.error.message().toStdString();
}

TEST_F(DioHttpClientTest, GoesThroughTheMixedPortAndFallsBackToDirect) {
  LocalHttpServer origin([](const auto&) { return ok("direct"); });
  LocalHttpServer proxy([](const auto&) { return ok("proxied"); });

  client.setProxyPort(proxy.port());
  EXPECT_EQ(client.proxyRule(), QStringLiteral("PROXY localhost:%1; DIRECT").arg(proxy.port()));
  auto out = run(origin.url(QStringLiteral("/a")));
  ASSERT_TRUE(processUntil([&] { return out->done; }));
  ASSERT_FALSE(out->error) << rt::describeError(out->error).toStdString();
  ASSERT_EQ(proxy.requestCount(), 1u);
  EXPECT_EQ(proxy.requests().at(0).target, origin.url(QStringLiteral("/a")).toUtf8());
  EXPECT_EQ(origin.requestCount(), 0u);

  // The option moved to a port where nothing listens: the request goes direct.
  const quint16 dead = LocalHttpServer::unusedPort();
  client.setProxyPort(dead);
  EXPECT_EQ(client.proxyRule(), QStringLiteral("PROXY localhost:%1; DIRECT").arg(dead));
  auto second = run(origin.url(QStringLiteral("/b")));
  ASSERT_TRUE(processUntil([&] { return second->done; }));
  ASSERT_FALSE(second->error) << rt::describeError(second->error).toStdString();
  EXPECT_EQ(origin.requestCount(), 1u);
  EXPECT_EQ(proxy.requestCount(), 1u);
  QFile f(file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("direct"));
}

TEST_F(DioHttpClientTest, CancellingStopsARunningRequestAndARetryWait) {
  LocalHttpServer held([](const auto&) { return CannedReply{200, {}, {}, true}; });
  auto token = CancelToken::create();
  auto out = run(held.url(QStringLiteral("/slow")), token);
  ASSERT_TRUE(processUntil([&] { return held.requestCount() == 1; }));
  token->cancel();
  ASSERT_TRUE(processUntil([&] { return out->done; }));
  auto error = httpError(out->error);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), HttpError::Kind::cancelled);
  EXPECT_TRUE(processUntil([&] { return held.closedByPeer() == 1; }));

  LocalHttpServer busy([](const auto&) { return CannedReply{503, {}, {}}; });
  auto waiting = CancelToken::create();
  auto second = run(busy.url(QStringLiteral("/busy")), waiting);
  ASSERT_TRUE(processUntil([&] { return clock.pendingTimers() == 1; }));
  waiting->cancel();
  ASSERT_TRUE(processUntil([&] { return second->done; }));
  EXPECT_EQ(httpError(second->error)->kind(), HttpError::Kind::cancelled);
  EXPECT_EQ(busy.requestCount(), 1u);
}

TEST(DioHttpClientRedaction, LogFormHidesCredentialsAndQuery) {
  EXPECT_EQ(DioHttpClient::redacted(QStringLiteral("https://user:pw@sub.example.com/path/x?token=abc#frag")),
            QStringLiteral("https://sub.example.com/path/x#frag"));
  EXPECT_EQ(DioHttpClient::redacted(QStringLiteral("https://sub.example.com/p")),
            QStringLiteral("https://sub.example.com/p"));
}
