#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>

#include "runtime/task.h"
#include "support/event_loop.h"

namespace {

rt::Task<QString> callThrough(std::function<QString()> call) {
  auto job = [call = std::move(call)] { return call(); };
  co_return co_await rt::runOnWorker(std::move(job));
}

}  // namespace

TEST(RunOnWorkerTest, CallableWithOwningCapturesIsDestroyedOnce) {
  // g++ 12 destroyed a temporary inside the co_await expression twice; a
  // callable that owns memory then crashed or corrupted the heap.
  auto owner = std::make_shared<int>(7);
  const QString text = QStringLiteral("a text long enough to live on the heap");
  const QString got = testing_support::await(callThrough([owner, text] { return text + QString::number(*owner); }));
  EXPECT_EQ(got, text + "7");
  EXPECT_EQ(owner.use_count(), 1);

  int calls = 0;
  testing_support::await(rt::runOnWorker([owner, &calls] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(owner.use_count(), 1);
}
