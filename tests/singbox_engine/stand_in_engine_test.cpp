/*
 * Drives FFISingboxService against a loaded engine library and checks that its answers and
 * failures reach the caller. One service and one scratch folder serve the whole suite, so state
 * set by one test is still there in the next. Direct failures come back in the result of an
 * operation, while a failed start is reported later on the status stream.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "proxy_core/gen/singbox_library_loader.h"
#include "proxy_core/singbox/service/ffi_singbox_service.h"
#include "support/event_loop.h"

using namespace proxy_core;

namespace {

// Calls the operation and waits for its outcome, so a test can check the result on its next line.
std::expected<void, QString> run(const SingboxService::Result& op) { return testing_support::await(op()); }

// One service over the stand-in engine, set up in a scratch folder.
class StandInEngineTest : public ::testing::Test {
 protected:
  // Runs once for the suite. init() is awaited before setup(), which gets paths inside the scratch
  // folder.
  static void SetUpTestSuite() {
    service = new FFISingboxService();
    testing_support::await(service->init());
    dir = new QTemporaryDir();
    ASSERT_TRUE(run(service->setup(dir->path(), dir->path(), dir->filePath("tmp"), false)).has_value());
  }
  // The service is stopped and deleted before the folder it was given goes away.
  static void TearDownTestSuite() {
    (void)run(service->stop());
    delete service;
    delete dir;
  }
  static inline FFISingboxService* service = nullptr;
  static inline QTemporaryDir* dir = nullptr;
};

}  // namespace

TEST_F(StandInEngineTest, OpensTheTestModeLibraryAndAcceptsTheOptionRecord) {
  EXPECT_TRUE(SingboxLibraryLoader::defaultPath().endsWith("/libcore/libcore.so"));
  SingboxConfigOption option;
  option.connectionTestUrl = "http://127.0.0.1:9/generate_204";
  const auto applied = run(service->changeOptions(option));
  // The text after << is evaluated only when the check fails, so error() is not called on a
  // successful result, where it would be undefined.
  EXPECT_TRUE(applied.has_value()) << applied.error().toStdString();
}

TEST_F(StandInEngineTest, FailuresComeBackAsTheEngineTexts) {
  const auto test = run(service->urlTest("select"));
  ASSERT_FALSE(test.has_value());
  EXPECT_FALSE(test.error().isEmpty());

  QFile bad(dir->filePath("bad.json"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("{ not json");
  bad.close();
  // The input is broken JSON, so the call must fail and also leave no final.json behind.
  const auto parsed = run(service->validateConfigByPath(dir->filePath("final.json"), bad.fileName(), false));
  ASSERT_FALSE(parsed.has_value());
  EXPECT_FALSE(QFile::exists(dir->filePath("final.json")));
}

TEST_F(StandInEngineTest, AFailedStartIsReportedAsAStopWithAnAlert) {
  std::vector<SingboxStatus> seen;
  // Listening begins before start(), so the early Starting status is recorded too.
  auto sub = service->statusStream().listen([&](const SingboxStatus& s) { seen.push_back(s); });
  // The call succeeds even though the config file is missing; the failure arrives afterwards as a
  // status.
  ASSERT_TRUE(run(service->start(dir->filePath("missing.json"), true)).has_value());
  // The empty check guards back(), and a stop without an alert does not end the wait.
  ASSERT_TRUE(testing_support::processUntil([&] {
    return !seen.empty() && seen.back().is<SingboxStatus::Stopped>() &&
           seen.back().get<SingboxStatus::Stopped>()->alert;
  }));
  EXPECT_EQ(seen.back().get<SingboxStatus::Stopped>()->alert, SingboxAlert::startService);
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), SingboxStatus::starting()) != seen.end());
}
