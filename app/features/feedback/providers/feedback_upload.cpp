/*
 * Takes one picked screenshot from the file chooser to the storage service and records the outcome
 * on its list item. The steps run in order: pick, mark as uploading, load the storage settings,
 * upload, then store the address or clear the mark. The item is addressed by id throughout,
 * because its index can shift while the uploads wait.
 */
#include "app/features/feedback/providers/feedback_upload.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>

#include "app/core/upload/qiniu_uploader.h"
#include "app/features/feedback/providers/feedback_images_provider.h"
#include "app/features/update/app_config.h"
#include "runtime/provider/provider.h"
#include "runtime/settings.h"

namespace app {

QiniuRuntimeConfig feedbackStorageConfig(const std::optional<AppConfigModel>& config) {
  // A remote configuration is used whole: its empty fields are not filled from the build's
  // settings.
  if (config) return {config->qnAk, config->qnSk, config->qnBucket, config->qnDomain, config->qnDomainHttps};
  const auto& s = rt::Settings::instance();
  const QString origin = s.text(QStringLiteral("qiniu_domain"));
  QString host = s.text(QStringLiteral("qiniu_download_host"));
  if (host.isEmpty()) host = QUrl(origin).host();
  return {s.text(QStringLiteral("qiniu_access_key")), s.text(QStringLiteral("qiniu_secret_key")),
          s.text(QStringLiteral("qiniu_bucket")), host,
          origin.isEmpty() && !host.isEmpty() ? QStringLiteral("https://") + host : origin};
}

bool canAttachScreenshots(const QiniuRuntimeConfig& c) {
  return !c.accessKey.isEmpty() && !c.secretKey.isEmpty() && !c.bucket.isEmpty() && !c.httpsDomain.isEmpty();
}

// 1700000000000 and "/tmp/a.png" give "feedback/1700000000000_a.png"; the folders of the local
// path are dropped.
QString feedbackObjectKey(qint64 epochMillis, const QString& filePath) {
  return QStringLiteral("feedback/") + QString::number(epochMillis) + u'_' + QFileInfo(filePath).fileName();
}

rt::Task<void> addFeedbackScreenshot(rt::ProviderContainer& container) {
  auto images = container.notifier(feedbackImagesProvider);
  auto adding = images->addSingleFromGallery();
  const auto item = co_await adding;
  if (!item || !images->mounted()) co_return;
  images->markUploadingById(item->id, true);
  const QString key = feedbackObjectKey(container.clock().epochMillis(), item->filePath);

  std::optional<AppConfigModel> config;
  try {
    auto loading = container.future(appConfigProvider);
    config = co_await loading;
  } catch (...) {
    config = std::nullopt;  // no configuration: the build's settings
  }
  const QiniuRuntimeConfig storage = feedbackStorageConfig(config);
  std::optional<QString> address;
  if (canAttachScreenshots(storage)) {
    auto upload = QiniuUploader::instance().uploadFile(storage, item->filePath, key);
    address = co_await upload;
  }
  // Checked again, since the notifier may have gone during the two waits above.
  if (!images->mounted()) co_return;
  if (address && !address->isEmpty()) {
    images->setUrlById(item->id, *address);
    qDebug().noquote() << QStringLiteral("Qiniu uploaded: ") + *address;
  } else {
    // Incomplete settings and an upload without an address both end here: the mark goes, the item
    // stays in the list.
    images->markUploadingById(item->id, false);
  }
}

}  // namespace app
