#include <gtest/gtest.h>

#include <QTimer>

#include <nlohmann/json.hpp>

#include "app/core/upload/qiniu_uploader.h"
#include "runtime/settings.h"
#include "support/api_fixture_server.h"
#include "support/event_loop.h"
#include "support/files.h"
#include "support/message_capture.h"

using nlohmann::json;
using testing_support::FixtureReply;
using testing_support::FixtureRequest;
using testing_support::kMiB;
using testing_support::writePatternFile;

namespace {

// Answers like the storage service: form upload, initiate, parts, complete.
FixtureReply storageAnswer(const FixtureRequest& r) {
  if (r.method == "POST" && r.path == QStringLiteral("/up"))
    return FixtureReply::json(200, R"({"key":"k","hash":"h1"})");
  if (r.method == "POST" && r.path.endsWith(QStringLiteral("/uploads")))
    return FixtureReply::json(200, R"({"uploadId":"u1","expireAt":1})");
  if (r.method == "PUT") {
    const QString part = r.path.section(u'/', -1);
    return FixtureReply::json(200, json{{"etag", ("e" + part).toStdString()}}.dump().c_str());
  }
  if (r.method == "POST" && r.path.endsWith(QStringLiteral("/uploads/u1")))
    return FixtureReply::json(200, R"({"key":"k","hash":"h2"})");
  return FixtureReply::json(404, R"({"error":"no such endpoint"})");
}

class UploadProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    server.setHandler(storageAnswer);
    rt::Settings::instance().setValues({{QStringLiteral("upload_host"), server.baseUrl() + QStringLiteral("/up")}});
  }
  void TearDown() override { rt::Settings::instance().setValues({}); }

  std::optional<QString> upload(const QString& path, const QString& key) {
    return testing_support::await(app::QiniuUploader::instance().uploadFile(config, path, key));
  }

  app::QiniuRuntimeConfig config{QStringLiteral("AK1"), QStringLiteral("SK-very-secret"), QStringLiteral("B"),
                                 QStringLiteral("cdn.example"), QStringLiteral("https://cdn.example")};
  QTemporaryDir dir;
  testing_support::ApiFixtureServer server;
};

}  // namespace

TEST_F(UploadProtocol, SmallFileGoesAsOneFormPost) {
  const QString path = writePatternFile(dir, QStringLiteral("a.png"), 1000);
  testing_support::MessageCapture log;
  EXPECT_EQ(upload(path, QStringLiteral("feedback/1_a.png")), QStringLiteral("https://cdn.example/feedback/1_a.png"));

  ASSERT_EQ(server.requests().size(), 1);
  const auto& req = server.requests()[0];
  EXPECT_EQ(req.path, QStringLiteral("/up"));
  EXPECT_TRUE(req.header("Content-Type").startsWith(QStringLiteral("multipart/form-data; boundary=")));
  const QByteArray& body = req.body;
  EXPECT_TRUE(body.contains("name=\"token\"\r\n\r\nAK1:"));
  EXPECT_TRUE(body.contains("name=\"key\"\r\n\r\nfeedback/1_a.png\r\n"));
  EXPECT_TRUE(body.contains("name=\"file\"; filename=\"a.png\""));
  EXPECT_TRUE(log.lines().contains(QStringLiteral("[Qiniu] start upload key=feedback/1_a.png size=1000")));
  EXPECT_TRUE(log.lines().contains(QStringLiteral("[Qiniu] upload done key=k hash=h1")));
  EXPECT_FALSE(log.contains(QStringLiteral("SK-very-secret")));
  EXPECT_FALSE(log.contains(QStringLiteral("AK1:")));
}

TEST_F(UploadProtocol, AddressIsNotNormalised) {
  config.httpsDomain = QStringLiteral("https://cdn.example/");
  const QString path = writePatternFile(dir, QStringLiteral("a.png"), 10);
  EXPECT_EQ(upload(path, QStringLiteral("k.png")), QStringLiteral("https://cdn.example//k.png"));
}

TEST_F(UploadProtocol, FiveMebibytesGoUpInTwoParts) {
  const QString path = writePatternFile(dir, QStringLiteral("big.bin"), 5 * kMiB);
  EXPECT_EQ(upload(path, QStringLiteral("feedback/big.bin")), QStringLiteral("https://cdn.example/feedback/big.bin"));

  const QString base = QStringLiteral("/up/buckets/B/objects/") +
                       QString::fromLatin1(QByteArray("feedback/big.bin").toBase64(QByteArray::Base64UrlEncoding)) +
                       QStringLiteral("/uploads");
  ASSERT_EQ(server.requests().size(), 4);
  const auto& reqs = server.requests();
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].path, base);
  EXPECT_TRUE(reqs[0].header("Authorization").startsWith(QStringLiteral("UpToken AK1:")));
  QMap<QString, qsizetype> partSizes;
  for (int i : {1, 2}) {
    EXPECT_EQ(reqs[i].method, "PUT");
    partSizes[reqs[i].path] = reqs[i].body.size();
  }
  EXPECT_EQ(partSizes.value(base + QStringLiteral("/u1/1")), 4 * kMiB);
  EXPECT_EQ(partSizes.value(base + QStringLiteral("/u1/2")), 1 * kMiB);
  EXPECT_EQ(reqs[3].path, base + QStringLiteral("/u1"));
  const auto complete = json::parse(reqs[3].body.toStdString());
  EXPECT_EQ(complete["parts"], json::parse(R"([{"partNumber":1,"etag":"e1"},{"partNumber":2,"etag":"e2"}])"));
}

TEST_F(UploadProtocol, AtMostFivePartsInFlight) {
  int inFlight = 0;
  int most = 0;
  server.setHandler([&](const FixtureRequest& r) {
    FixtureReply reply = storageAnswer(r);
    if (r.method == "PUT") {
      most = std::max(most, ++inFlight);
      reply.delayMs = 100;
      QTimer::singleShot(95, [&] { --inFlight; });
    }
    return reply;
  });
  const QString path = writePatternFile(dir, QStringLiteral("huge.bin"), 26 * kMiB);
  EXPECT_TRUE(upload(path, QStringLiteral("huge.bin")).has_value());
  EXPECT_EQ(server.requests().size(), 1 + 7 + 1);
  EXPECT_EQ(most, 5);
}

TEST_F(UploadProtocol, FailuresGiveNone) {
  testing_support::MessageCapture log;
  EXPECT_EQ(upload(dir.filePath(QStringLiteral("missing.png")), QStringLiteral("k")), std::nullopt);
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_TRUE(log.all().contains(QStringLiteral("[Qiniu] upload error: "))) << log.all().toStdString();

  server.setReply(FixtureReply::json(401, R"({"error":"bad token"})"));
  const QString path = writePatternFile(dir, QStringLiteral("a.png"), 10);
  EXPECT_EQ(upload(path, QStringLiteral("k")), std::nullopt);
  EXPECT_TRUE(log.lines().contains(QStringLiteral("[Qiniu] upload error: upload refused with status 401: bad token")));

  // A failing part ends the upload.
  server.setHandler([](const FixtureRequest& r) {
    if (r.method == "PUT" && r.path.endsWith(QStringLiteral("/2")))
      return FixtureReply::json(400, R"({"error":"md5 not match"})");
    return storageAnswer(r);
  });
  server.clearRequests();
  EXPECT_EQ(upload(writePatternFile(dir, QStringLiteral("big.bin"), 9 * kMiB), QStringLiteral("k")), std::nullopt);
  for (const auto& r : server.requests()) EXPECT_FALSE(r.method == "POST" && r.path.endsWith(QStringLiteral("/u1")));
  EXPECT_EQ(server.requests().last().method, "DELETE");
  EXPECT_FALSE(log.contains(QStringLiteral("SK-very-secret")));
}
