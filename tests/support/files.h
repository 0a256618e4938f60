#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>

namespace testing_support {

// The file's bytes; "<missing>" when it cannot be read, so an absent file
// never equals an empty one.
inline QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the file with `data`; a failed write fails the test.
inline bool writeFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
  if (!ok) ADD_FAILURE() << "cannot write " << path.toStdString();
  return ok;
}

// A file of `size` bytes with a repeating pattern (no two neighbouring
// 64 KiB blocks alike), in `dir`; its path.
inline QString writePatternFile(const QTemporaryDir& dir, const QString& name, qint64 size) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << path.toStdString();
  QByteArray block(64 * 1024, Qt::Uninitialized);
  for (qint64 written = 0; written < size;) {
    for (int i = 0; i < block.size(); ++i) block[i] = static_cast<char>((written + i) % 251);
    const qint64 n = std::min<qint64>(block.size(), size - written);
    f.write(block.constData(), n);
    written += n;
  }
  return path;
}

// The permission bits of a file or folder (0 when it is not there).
inline unsigned fileMode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

inline constexpr qint64 kMiB = 1024 * 1024;

}  // namespace testing_support
