#include "support/test_runner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "app/core/network/unauthorized_hook.h"
#include "runtime/settings.h"

namespace testing_support {

namespace {

QtMessageHandler g_previous = nullptr;

// A dialog named wrongly shows a stand-in in the app; in a test it is a fault.
void failOnUnknownDialog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtCriticalMsg && context.category && std::strcmp(context.category, "kestrel.dialogs") == 0)
    ADD_FAILURE() << message.toStdString();
  if (g_previous) g_previous(type, context, message);
}

// The process-wide state tests set by hand: every test starts from none, so
// no test depends on the one before it. (The router and the sign-in state
// install and clear their own hooks with their lifetimes.)
class ProcessStateReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    rt::Settings::instance().setValues({});
    app::onUnauthorized = {};
    app::unauthorizedHandled = false;
  }
};

}  // namespace

int runTests(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  g_previous = qInstallMessageHandler(failOnUnknownDialog);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
  return RUN_ALL_TESTS();
}

}  // namespace testing_support
