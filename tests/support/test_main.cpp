#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

namespace {

QtMessageHandler g_previous = nullptr;

// A dialog named wrongly shows a stand-in in the app; in a test it is a fault.
void failOnUnknownDialog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtCriticalMsg && context.category && std::strcmp(context.category, "kestrel.dialogs") == 0)
    ADD_FAILURE() << message.toStdString();
  if (g_previous) g_previous(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  g_previous = qInstallMessageHandler(failOnUnknownDialog);
  return RUN_ALL_TESTS();
}
