#pragma once

#include <QString>

namespace app {

// How one file goes up.
struct QiniuPutOptions {
  QString key;
  bool forceDirect = false;                   // one request whatever the size
  qint64 partSize = qint64{4} * 1024 * 1024;  // files of this size or more go in parts
  int maxConcurrentParts = 5;
};

}  // namespace app
