#pragma once

#include <QByteArray>
#include <QString>

namespace proxy_core::profile_files {

// Profile files hold node passwords and the local control secret: owner-only.
void writeOwnerOnly(const QString& path, const QByteArray& bytes);
void removeIfExists(const QString& path);
// Moves the engine's checked file over the profile's file in one step.
void replaceWith(const QString& staged, const QString& target);
QString readText(const QString& path);

// Removes a file when the scope ends, however it ends.
class RemoveOnExit {
 public:
  explicit RemoveOnExit(QString path) : path_(std::move(path)) {}
  ~RemoveOnExit() { removeIfExists(path_); }
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;

 private:
  QString path_;
};

}  // namespace proxy_core::profile_files
