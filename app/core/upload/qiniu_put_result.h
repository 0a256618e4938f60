#pragma once

#include <QString>

namespace app {

// What the storage service answered for a stored object.
struct QiniuPutResult {
  QString key;
  QString hash;
};

}  // namespace app
