#include "support/message_capture.h"

#include <QtGlobal>

namespace testing_support {

namespace {
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message) { g_lines.append(message); }
}  // namespace

MessageCapture::MessageCapture() {
  g_lines.clear();
  g_previous = qInstallMessageHandler(collect);
}

MessageCapture::~MessageCapture() { qInstallMessageHandler(g_previous); }

const QStringList& MessageCapture::lines() const { return g_lines; }

}  // namespace testing_support
