/*
 * Installs a process-wide Qt handler that appends each message to one mutex-guarded list instead
 * of passing it on, and restores the previous handler on destruction.
 */
#include "support/message_capture.h"

#include <QtGlobal>
#include <mutex>

namespace testing_support {

namespace {
std::mutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message) {
  std::lock_guard lock(g_mutex);
  g_lines.append(message);
}
}  // namespace

MessageCapture::MessageCapture() {
  {
    std::lock_guard lock(g_mutex);
    g_lines.clear();
  }
  // Installed after the list is emptied, so lines of an earlier capture never show up here.
  g_previous = qInstallMessageHandler(collect);
}

MessageCapture::~MessageCapture() { qInstallMessageHandler(g_previous); }

QStringList MessageCapture::lines() const {
  std::lock_guard lock(g_mutex);
  return g_lines;
}

}  // namespace testing_support
