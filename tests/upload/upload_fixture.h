#pragma once

#include <QFile>
#include <QTemporaryDir>

#include "app/core/upload/qiniu_runtime_config.h"

namespace upload_test {

// A file of `size` bytes with a repeating pattern, in `dir`.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, qint64 size) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  QByteArray block(64 * 1024, Qt::Uninitialized);
  for (qint64 written = 0; written < size;) {
    for (int i = 0; i < block.size(); ++i) block[i] = static_cast<char>((written + i) % 251);
    const qint64 n = std::min<qint64>(block.size(), size - written);
    f.write(block.constData(), n);
    written += n;
  }
  return path;
}

inline constexpr qint64 kMiB = 1024 * 1024;

}  // namespace upload_test
