#include <gtest/gtest.h>

#include <QStringList>

#include "proxy_core/utils/exception_handler.h"
#include "proxy_core/utils/stream_exception_handler.h"
#include "proxy_core/utils/task_either_exception_handler.h"
#include "runtime/error_text.h"
#include "support/event_loop.h"

using testing_support::await;

namespace {

struct Failure {
  QString text;
  bool operator==(const Failure&) const = default;
};
Failure toFailure(std::exception_ptr e, const QString&) { return Failure{rt::describeError(e)}; }

using Result = std::expected<int, Failure>;

rt::Task<Result> succeed(int v) { co_return v; }
rt::Task<Result> fail() { co_return std::unexpected(Failure{"stated failure"}); }
rt::Task<Result> throwAfterWorker() {
  co_await rt::runOnWorker([] { return 1; });
  throw rt::Error("worker result rejected");
}

class Repository : public proxy_core::ExceptionHandler {
 public:
  int runs = 0;
  rt::Deferred<int, Failure> load(int mode) {
    return exceptionHandler(
        [this, mode]() -> rt::Task<Result> {
          ++runs;
          if (mode == 1) throw std::runtime_error("thrown before any wait");
          if (mode == 2) return throwAfterWorker();
          if (mode == 3) return fail();
          return succeed(42);
        },
        toFailure);
  }
};

}  // namespace

TEST(ExceptionHandler, TurnsExceptionsIntoFailuresAndRunsOnlyWhenAsked) {
  Repository repo;
  auto deferred = repo.load(0);
  EXPECT_EQ(repo.runs, 0);
  EXPECT_EQ(await(deferred()), Result(42));
  EXPECT_EQ(await(deferred()), Result(42));
  EXPECT_EQ(repo.runs, 2);

  EXPECT_EQ(await(repo.load(1)()), Result(std::unexpect, Failure{"thrown before any wait"}));
  EXPECT_EQ(await(repo.load(2)()), Result(std::unexpect, Failure{"worker result rejected"}));
  EXPECT_EQ(await(repo.load(3)()), Result(std::unexpect, Failure{"stated failure"}));
}

TEST(TaskEitherExceptionHandler, GuardsAnExistingDeferredResult) {
  rt::Deferred<int, Failure> throwing = []() -> rt::Task<Result> { return throwAfterWorker(); };
  rt::Deferred<int, Failure> fine = [] { return succeed(7); };
  auto onError = [](std::exception_ptr e, const QString& trace) { return toFailure(e, trace); };
  EXPECT_EQ(await(proxy_core::TaskEitherExceptionHandler::handleExceptions(throwing, onError)()),
            Result(std::unexpect, Failure{"worker result rejected"}));
  EXPECT_EQ(await(proxy_core::TaskEitherExceptionHandler::handleExceptions(fine, onError)()), Result(7));
}

TEST(StreamExceptionHandler, DeliversErrorsAsFailuresAndGoesOn) {
  rt::ValueStream<int> source;
  auto handled = proxy_core::StreamExceptionHandler::handleExceptions(source, toFailure);
  QStringList seen;
  auto sub = handled.listen([&](const Result& r) { seen << (r ? QString::number(*r) : "failure:" + r.error().text); },
                            [&](std::exception_ptr) { seen << "error event"; }, [&] { seen << "done"; });

  source.add(1);
  source.addError(std::make_exception_ptr(rt::Error("status port closed")));
  source.add(2);
  source.close();
  EXPECT_EQ(seen, (QStringList{"1", "failure:status port closed", "2", "done"}));
}

TEST(StreamExceptionHandler, ReplaysTheLatestOnceAndFollowsTheSourceOnlyWhileListened) {
  rt::ValueStream<int> source;
  source.add(5);
  auto handled = proxy_core::StreamExceptionHandler::handleExceptions(source, toFailure);
  EXPECT_EQ(source.listenerCount(), 0u);

  std::vector<Result> seen;
  auto sub = handled.listen([&](const Result& r) { seen.push_back(r); });
  EXPECT_EQ(seen, std::vector<Result>{Result(5)});
  EXPECT_EQ(source.listenerCount(), 1u);

  sub.cancel();
  EXPECT_EQ(source.listenerCount(), 0u);
}

TEST(StreamExceptionHandler, HandledStreamIsFreedOnceDropped) {
  rt::ValueStream<int> source;
  auto handled = std::make_unique<rt::ValueStream<Result>>(
      proxy_core::StreamExceptionHandler::handleExceptions(source, toFailure));
  auto weak = handled->weak();
  {
    auto sub = handled->listen([](const Result&) {});
  }
  handled.reset();
  EXPECT_FALSE(weak.lock().has_value());
}
