// Pictures of the server: only allowed addresses, at most the cap, kept on disk.
#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <QStandardPaths>

#include "app/features/feedback/network_image_cache.h"
#include "support/event_loop.h"
#include "support/local_http_server.h"

namespace {

// Runs the cache against a local HTTP server whose handler picks the reply by path. The request
// count shows whether an answer came over the network or not.
class NetworkImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    server.setHandler([this](const testing_support::RecordedRequest& r) {
      if (r.target == "/redirect")
        return testing_support::CannedReply{302, {{"Location", "http://192.0.2.1/x.png"}}, {}};
      // 11 * 1024 * 1024 is 11534336 bytes, which must lie above the cap for the test of the
      // dropped picture to mean anything.
      if (r.target == "/huge") return testing_support::CannedReply{200, {}, QByteArray(11 * 1024 * 1024, 'x')};
      return testing_support::CannedReply{200, {}, body};
    });
  }

  // The local file the cache answers for `address` ("" for none).
  QString fetch(const QString& address) {
    // Stays empty until the callback has run. A refusal answers with "", so a timeout gets a text
    // of its own and cannot pass for one.
    std::optional<QString> result;
    QObject context;
    app::NetworkImageCache::instance().fetch(address, &context, [&](const QString& file) { result = file; });
    testing_support::processUntil([&] { return result.has_value(); }, 10000);
    return result.value_or(QStringLiteral("(no answer)"));
  }

  // Declared before the server, so it is destroyed after it: the handler reads this member through
  // the captured this.
  QByteArray body = QByteArray("picture bytes");
  testing_support::LocalHttpServer server;
};

TEST_F(NetworkImageCacheTest, RefusesAddressesTheGateDoesNotAllow) {
  // Four of the addresses must be refused before a request goes out. The redirect starts at the
  // local server, which is allowed, and fails at its target, so the count ends at one.
  for (const QString address : {QStringLiteral("http://192.0.2.1/a.png"), QStringLiteral("ftp://127.0.0.1/a.png"),
                                QStringLiteral("file:///etc/passwd"), QString(), server.url("/redirect")})
    EXPECT_EQ(fetch(address), "") << address.toStdString();
  // The redirect was asked for, its target never.
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(NetworkImageCacheTest, DropsAPictureOverTheCap) { EXPECT_EQ(fetch(server.url("/huge")), ""); }

TEST_F(NetworkImageCacheTest, KeepsAFetchedPictureOnDisk) {
  const QString address = server.url("/cached.png");
  // Files on disk outlive a run. One left by an earlier run would answer the first fetch, and the
  // request count would stay at zero.
  QFile::remove(app::NetworkImageCache::instance().filePath(address));
  const QString file = fetch(address);
  ASSERT_FALSE(file.isEmpty());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), body);
  EXPECT_EQ(fetch(address), file);
  EXPECT_EQ(server.requestCount(), 1u);  // the second time from the disk
}

}  // namespace
