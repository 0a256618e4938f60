/*
 * Writes, removes, swaps in and reads files by path, keeping those it writes or swaps in readable
 * by their owner only. Failures to write, replace or read are thrown as rt::Error with the path in
 * the text.
 */
#include "proxy_core/features/profile/data/profile_files.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#include "runtime/error_text.h"

namespace proxy_core::profile_files {

namespace {
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

void writeOwnerOnly(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnly))
    throw rt::Error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  // The permissions passed to open apply only to a file it creates; one that already existed gets
  // them here, before any bytes are written.
  file.setPermissions(kOwnerOnly);
  if (file.write(bytes) != bytes.size())
    throw rt::Error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

void removeIfExists(const QString& path) {
  if (!path.isEmpty() && QFile::exists(path)) QFile::remove(path);
}

void replaceWith(const QString& staged, const QString& target) {
  if (!QFile::exists(staged)) throw rt::Error(QStringLiteral("the checked configuration is missing: %1").arg(staged));
  // Done before the rename, so the target does not first appear with wider permissions.
  QFile::setPermissions(staged, kOwnerOnly);
  std::error_code ec;
  // Replaces an existing target, and the staged path is gone afterwards. Both paths must lie on
  // the same file system.
  std::filesystem::rename(staged.toStdString(), target.toStdString(), ec);
  if (ec) throw rt::Error(QStringLiteral("cannot replace %1: %2").arg(target, QString::fromStdString(ec.message())));
}

QString readText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw rt::Error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  return QString::fromUtf8(file.readAll());
}

}  // namespace proxy_core::profile_files
