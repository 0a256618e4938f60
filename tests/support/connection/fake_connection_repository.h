/*
 * Stands in for the connection repository without running an engine. The operations go through op,
 * which wraps the coroutine run, so a call is logged when that coroutine runs and not when the
 * method is called. No operation touches `status`: a test that needs a state change must send it
 * itself.
 */
#pragma once

#include <QStringList>
#include <optional>

#include "proxy_core/features/connection/data/connection_repository.h"
#include "support/parked_calls.h"

namespace testing_support {

// Records the operations asked of it and answers success, or the failure
// set for the next one; with `hangDisconnect` a disconnection waits in
// `parked` until the test releases it.
class FakeConnectionRepository : public proxy_core::ConnectionRepository {
 public:
  using Unit = proxy_core::Unit;
  using ConnectionFailure = proxy_core::ConnectionFailure;
  using Result = std::expected<Unit, ConnectionFailure>;

  rt::ValueStream<proxy_core::ConnectionStatus> status;
  QStringList calls;
  std::optional<ConnectionFailure> failure;  // answer of the next operation
  bool hangDisconnect = false;
  ParkedCalls parked;

  rt::ValueStream<proxy_core::ConnectionStatus> watchConnectionStatus() override { return status; }
  rt::Deferred<proxy_core::SingboxConfigOption, ConnectionFailure> getConfigOption() override {
    return []() -> rt::Task<std::expected<proxy_core::SingboxConfigOption, ConnectionFailure>> {
      co_return proxy_core::SingboxConfigOption{};
    };
  }
  rt::Deferred<Unit, ConnectionFailure> setup() override { return op("setup"); }
  rt::Deferred<Unit, ConnectionFailure> applyConfigOption(proxy_core::SingboxConfigOption) override {
    return op("apply");
  }
  rt::Deferred<Unit, ConnectionFailure> connect(QString id, bool flag) override {
    // The flag becomes part of the entry: id "p" with true is logged as "connect p 1". A
    // reconnection logs its id alone.
    return op("connect " + id + (flag ? " 1" : " 0"));
  }
  rt::Deferred<Unit, ConnectionFailure> disconnect() override { return op("disconnect"); }
  rt::Deferred<Unit, ConnectionFailure> reconnect(QString id, bool) override { return op("reconnect " + id); }
  std::optional<proxy_core::SingboxConfigOption> lastAppliedOption() const override { return std::nullopt; }

 private:
  rt::Deferred<Unit, ConnectionFailure> op(QString name) {
    return [this, name] { return run(this, name); };
  }
  // A static coroutine with its own copy of the name stays valid after the lambda that started it
  // is gone. The fake itself must outlive the operation.
  static rt::Task<Result> run(FakeConnectionRepository* self, QString name) {
    self->calls << name;
    // Logged before it parks, so a test can see that the disconnection has begun.
    if (name == QLatin1String("disconnect") && self->hangDisconnect) co_await self->parked.park();
    // The exchange empties `failure`, so one operation fails and the next succeeds. It is read
    // after the wait, so a failure set while a disconnection is parked can still reach it.
    if (auto f = std::exchange(self->failure, std::nullopt)) co_return Result(std::unexpect, *f);
    co_return Result(Unit{});
  }
};

}  // namespace testing_support
