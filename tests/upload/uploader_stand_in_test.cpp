#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <nlohmann/json.hpp>

#include "app/core/upload/qiniu_uploader.h"
#include "runtime/settings.h"
#include "support/event_loop.h"
#include "support/files.h"
#include "support/message_capture.h"
#include "support/stand_in_api_server.h"

using testing_support::kMiB;
using testing_support::writePatternFile;

namespace {

QByteArray fetch(const QString& url) {
  QNetworkAccessManager nam;
  QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(url)));
  testing_support::processUntil([reply] { return reply->isFinished(); }, 10000);
  const QByteArray out = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
  reply->deleteLater();
  return out;
}

QByteArray contentOf(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

}  // namespace

// The uploader against the stand-in storage service, which checks the token
// and stores the object under its key.
class UploadAgainstStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("KR_SOURCE_DIR")) GTEST_SKIP() << "run through ctest (KR_SOURCE_DIR)";
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    rt::Settings::instance().load(server.settingsPath());
    const auto& s = rt::Settings::instance();
    config = {s.text(QStringLiteral("qiniu_access_key")), s.text(QStringLiteral("qiniu_secret_key")),
              s.text(QStringLiteral("qiniu_bucket")), QStringLiteral("127.0.0.1"),
              s.text(QStringLiteral("qiniu_domain"))};
  }
  void TearDown() override { rt::Settings::instance().setValues({}); }

  std::optional<QString> upload(const QString& path, const QString& key) {
    return testing_support::await(app::QiniuUploader::instance().uploadFile(config, path, key));
  }

  testing_support::StandInApiServer server;
  app::QiniuRuntimeConfig config;
  QTemporaryDir dir;
};

TEST_F(UploadAgainstStandIn, SmallAndLargeFilesAreStoredUnderTheirKeys) {
  for (qint64 size : {qint64(2048), 5 * kMiB}) {
    const QString key = QStringLiteral("feedback/1_%1.png").arg(size);
    const QString path = writePatternFile(dir, QStringLiteral("f%1.png").arg(size), size);
    const auto address = upload(path, key);
    ASSERT_EQ(address, config.httpsDomain + u'/' + key);
    EXPECT_EQ(fetch(*address), contentOf(path)) << size;
  }
  const auto listing = nlohmann::json::parse(server.hook("GET", QStringLiteral("uploads")).toStdString());
  EXPECT_EQ(listing.size(), 2u);
}

TEST_F(UploadAgainstStandIn, ABadTokenIsRefused) {
  config.secretKey = QStringLiteral("not-the-secret-key");
  testing_support::MessageCapture log;
  EXPECT_EQ(upload(writePatternFile(dir, QStringLiteral("a.png"), 100), QStringLiteral("feedback/x.png")),
            std::nullopt);
  EXPECT_TRUE(log.lines().contains(QStringLiteral("[Qiniu] upload error: upload refused with status 401: bad token")))
      << log.all().toStdString();
  EXPECT_EQ(nlohmann::json::parse(server.hook("GET", QStringLiteral("uploads")).toStdString()).size(), 0u);
}
