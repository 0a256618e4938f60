/*
 * Stands in for the engine: a test pushes messages or errors into the group stream, chooses how a
 * delay test ends, and reads back the tags that were tested. A delay test is a deferred action, so
 * its tag is recorded when the action runs and not when urlTest is called.
 */
#pragma once

#include <QStringList>
#include <optional>

#include "proxy_core/singbox/service/singbox_service.h"
#include "runtime/error_text.h"

namespace testing_support {

// An engine service whose group stream and delay-test answers the test
// drives; every other operation is unused here.
class FakeGroupsService : public proxy_core::SingboxService {
 public:
  rt::ValueStream<Groups> groups;
  std::optional<QString> refuseWatch;  // watchActiveGroups throws this text
  QString urlTestResult;               // "" is success
  bool urlTestThrows = false;
  QStringList urlTests;

  rt::Task<void> init() override { co_return; }
  Result setup(const QString&, const QString&, const QString&, bool) override { return unused(); }
  Result validateConfigByPath(const QString&, const QString&, bool) override { return unused(); }
  Result changeOptions(const proxy_core::SingboxConfigOption&) override { return unused(); }
  Result start(const QString&, bool) override { return unused(); }
  Result stop() override { return unused(); }
  Result restart(const QString&, bool) override { return unused(); }
  Result urlTest(const QString& tag) override {
    // Captures the fake by plain pointer, so the fake must outlive the action. The tag is passed
    // on by value into the coroutine's own frame, which therefore needs nothing from the lambda
    // once it runs.
    return [this, tag] { return runUrlTest(this, tag); };
  }
  rt::ValueStream<Groups> watchActiveGroups() override {
    // Thrown by the call itself, before there is a stream to listen to, unlike an error added to
    // groups.
    if (refuseWatch) throw rt::Error(*refuseWatch);
    return groups;
  }
  rt::ValueStream<proxy_core::SingboxStatus> statusStream() override { return {}; }

 private:
  static Result unused() {
    // Answers with a failure, so a stray call to one of these operations does not pass for a
    // success.
    return [] { return answer(QStringLiteral("unused")); };
  }
  static rt::Task<std::expected<void, QString>> answer(QString text) {
    if (text.isEmpty()) co_return std::expected<void, QString>();
    co_return std::expected<void, QString>(std::unexpect, text);
  }
  static rt::Task<std::expected<void, QString>> runUrlTest(FakeGroupsService* self, QString tag) {
    // Recorded before the outcome is decided, so a test that throws or fails still leaves its tag.
    self->urlTests << tag;
    if (self->urlTestThrows) throw std::runtime_error("library is gone");
    co_return co_await answer(self->urlTestResult);
  }
};

}  // namespace testing_support
