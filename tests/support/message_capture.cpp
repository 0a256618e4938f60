#include "network/log_capture.h"

#include <QtGlobal>

namespace network_test {

namespace {
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message) { g_lines.append(message); }
}  // namespace

LogCapture::LogCapture() {
  g_lines.clear();
  g_previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture() { qInstallMessageHandler(g_previous); }

const QStringList& LogCapture::lines() const { return g_lines; }

}  // namespace network_test
