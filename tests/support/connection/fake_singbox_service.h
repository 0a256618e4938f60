/*
 * Stands in for the engine service: its operations pass through answer to the coroutine run, which
 * logs the call and then gives the scripted text as an error, or success. The order of `calls` is
 * therefore the order in which operations ran. Status changes come from the test through `status`,
 * as no operation sends one.
 */
#pragma once

#include <QStringList>

#include "proxy_core/singbox/service/singbox_service.h"
#include "support/parked_calls.h"

namespace testing_support {

// Records the engine calls the service would make; each call answers the
// text scripted for it ("" is success).
class FakeSingboxService : public proxy_core::SingboxService {
 public:
  QStringList calls;
  // These stay in force until changed, so a scripted error repeats on each such call.
  QString setupResult, changeOptionsResult, startResult, stopResult, restartResult;
  // Stops wait in `parked` until the test releases them.
  bool hangStops = false;
  ParkedCalls parked;
  rt::ValueStream<proxy_core::SingboxStatus> status = rt::ValueStream<proxy_core::SingboxStatus>::seeded({});

  rt::Task<void> init() override { co_return; }
  Result setup(const QString&, const QString&, const QString&, bool) override { return answer("setup", setupResult); }
  // Logged as "parse" and not under the method's name. It cannot be scripted to fail.
  Result validateConfigByPath(const QString&, const QString&, bool) override { return answer("parse", {}); }
  Result changeOptions(const proxy_core::SingboxConfigOption&) override {
    return answer("changeConfigOptions", changeOptionsResult);
  }
  Result start(const QString& path, bool flag) override {
    return answer("start " + path + (flag ? " 1" : " 0"), startResult);
  }
  Result stop() override { return answer("stop", stopResult); }
  Result restart(const QString& path, bool flag) override {
    return answer("restart " + path + (flag ? " 1" : " 0"), restartResult);
  }
  Result urlTest(const QString& tag) override { return answer("urlTest " + tag, {}); }
  rt::ValueStream<Groups> watchActiveGroups() override { return {}; }
  rt::ValueStream<proxy_core::SingboxStatus> statusStream() override { return status; }

 private:
  // The result is copied when the method is called, so changing stopResult while a stop is parked
  // does not alter that stop's answer.
  Result answer(QString call, QString result) {
    return [this, call, result]() { return run(this, call, result); };
  }
  static rt::Task<std::expected<void, QString>> run(FakeSingboxService* self, QString call, QString result) {
    self->calls << call;
    // The stop is logged first and parks afterwards, so `calls` shows it while it still hangs.
    if (call == QLatin1String("stop") && self->hangStops) co_await self->parked.park();
    if (result.isEmpty()) co_return std::expected<void, QString>();
    co_return std::expected<void, QString>(std::unexpect, result);
  }
};

}  // namespace testing_support
