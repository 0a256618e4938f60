#pragma once

#include <QString>

namespace app {

// What an upload to the object storage needs; built by its caller.
struct QiniuRuntimeConfig {
  QString accessKey;
  QString secretKey;  // signs the upload token; never logged
  QString bucket;
  QString domain;       // download host without a scheme (carried, not used here)
  QString httpsDomain;  // origin of the returned addresses

  bool operator==(const QiniuRuntimeConfig&) const = default;
};

}  // namespace app
