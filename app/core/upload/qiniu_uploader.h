#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "app/core/upload/qiniu_runtime_config.h"
#include "runtime/task.h"

namespace app {

// Puts one local file into the object storage under a key and answers the
// address it can be fetched from. Holds no state; one instance per process.
class QiniuUploader {
 public:
  static QiniuUploader& instance();

  // The object's address (httpsDomain + "/" + key), or none on any failure.
  // The upload host is the setting "upload_host".
  rt::Task<std::optional<QString>> uploadFile(QiniuRuntimeConfig config, QString filePath, QString key);

  // accessKey:signature:encodedPolicy for {"scope":"bucket:key","deadline":now+3600 s}.
  static std::optional<QString> _genUploadToken(const QString& accessKey, const QString& bucket, const QString& key,
                                                const QString& secretKey);
  static QByteArray _hmacSha1(const QString& data, const QString& key);

 private:
  static QiniuUploader* _instance;
};

}  // namespace app
