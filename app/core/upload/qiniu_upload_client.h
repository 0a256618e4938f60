#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/core/upload/qiniu_put_options.h"
#include "app/core/upload/qiniu_put_result.h"
#include "runtime/task.h"

class QNetworkAccessManager;

namespace app {

// Speaks the storage service's public upload protocol against one upload
// host: a form upload (multipart POST of "token", "key" and "file") for small
// files, the multi-part upload (initiate, parts, complete) for large ones.
// Failures throw rt::Error with a text that holds no token.
class QiniuUploadClient {
 public:
  explicit QiniuUploadClient(QString uploadHost);
  ~QiniuUploadClient();

  rt::Task<QiniuPutResult> putFile(QString filePath, QString token, QiniuPutOptions options);

 private:
  struct Answer {
    int status = 0;
    nlohmann::json body;
  };
  struct PartRun;

  rt::Task<QiniuPutResult> formUpload(QString filePath, QString token, QString key);
  rt::Task<QiniuPutResult> multipartUpload(QString filePath, qint64 size, QString token, QiniuPutOptions options);
  rt::Task<void> partWorker(std::shared_ptr<PartRun> run);
  // One request; a status other than 200 or a transport failure throws.
  rt::Task<Answer> call(QByteArray method, QString url, QString token, QByteArray body, QByteArray contentType,
                        QByteArray md5 = {});

  QString host_;
  std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace app
