/*
 * Checks how a ValueStream hands values and errors to its listeners, directly and through map().
 * Events are delivered inside add(), so results are checked right after it with no event loop. An
 * event added by a listener waits behind the one being delivered, which gives all listeners the
 * same order. Delivery lasts as long as the Subscription, and a new listener first gets the latest
 * value.
 */
#include <gtest/gtest.h>

#include "runtime/error_text.h"
#include "runtime/value_stream.h"

using rt::ValueStream;

TEST(ValueStreamTest, NewListenerGetsLatestValueFirst) {
  ValueStream<int> s;
  s.add(1);
  s.add(2);
  std::vector<int> seen;
  auto sub = s.listen([&](const int& v) { seen.push_back(v); });
  s.add(3);
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

TEST(ValueStreamTest, ErrorsDoNotEndTheStreamAndDroppedHandlesStopDelivery) {
  ValueStream<int> s;
  std::vector<QString> events;
  // Held by pointer so that the test can destroy the handle midway; the 3 added afterwards must
  // not arrive.
  auto sub = std::make_unique<rt::Subscription>(
      s.listen([&](const int& v) { events.push_back(QString::number(v)); },
               [&](std::exception_ptr e) { events.push_back(rt::describeError(e)); }));
  s.add(1);
  s.addError(std::make_exception_ptr(rt::Error("bad")));
  s.add(2);
  sub.reset();
  s.add(3);
  EXPECT_EQ(events, (std::vector<QString>{"1", "bad", "2"}));
}

TEST(ValueStreamTest, FirstAndLastListenerHooks) {
  ValueStream<int> s;
  int first = 0, last = 0;
  // The first hook belongs to the step from no listener to one and the last hook to the step back
  // to none, so b joining and a leaving call neither.
  s.setHooks([&] { ++first; }, [&] { ++last; });
  auto a = s.listen([](const int&) {});
  auto b = s.listen([](const int&) {});
  a.cancel();
  EXPECT_EQ(last, 0);
  b.cancel();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
}

TEST(ValueStreamTest, MappedStreamSubscribesOnlyWhileListened) {
  ValueStream<int> s;
  auto mapped = s.map([](const int& v) { return v * 10; });
  EXPECT_EQ(s.listenerCount(), 0u);
  std::vector<int> seen;
  {
    auto sub = mapped.listen([&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(s.listenerCount(), 1u);
    s.add(4);
  }
  EXPECT_EQ(s.listenerCount(), 0u);
  EXPECT_EQ(seen, (std::vector<int>{40}));
}

TEST(ValueStreamTest, MappedStreamDeliversWhileOnlyItsSubscriptionIsKept) {
  // Provider elements keep the subscription, not the stream handle.
  ValueStream<int> s;
  std::vector<int> seen;
  rt::Subscription sub;
  {
    auto mapped = s.map([](const int& v) { return v * 2; });
    // The mapped handle dies at the end of this block, so the subscription alone must keep the
    // link to the source, and cancelling it must release the source.
    sub = mapped.listen([&](const int& v) { seen.push_back(v); });
  }
  s.add(21);
  EXPECT_EQ(seen, (std::vector<int>{42}));
  sub.cancel();
  EXPECT_EQ(s.listenerCount(), 0u);
}

TEST(ValueStreamTest, SeedAddedByTheFirstListenerHookArrivesOnce) {
  ValueStream<int> s;
  // The hook adds 7 while the first listener is still joining. The listener could meet it both as
  // the replayed latest value and as a new event, yet must see it once.
  s.setHooks([&] { s.add(7); }, [] {});
  std::vector<int> seen;
  auto sub = s.listen([&](const int& v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{7}));

  // Same through map(): the seeded source replays into the mapped stream while it subscribes.
  auto source = ValueStream<int>::seeded(2);
  auto mapped = source.map([](const int& v) { return v * 10; });
  std::vector<int> mappedSeen;
  auto sub2 = mapped.listen([&](const int& v) { mappedSeen.push_back(v); });
  source.add(3);
  EXPECT_EQ(mappedSeen, (std::vector<int>{20, 30}));
}

TEST(ValueStreamTest, WeakHandleDoesNotKeepTheStreamAlive) {
  auto s = std::make_unique<ValueStream<int>>();
  auto weak = s->weak();
  ASSERT_TRUE(weak.lock().has_value());
  // The handle from lock() is a temporary that ends with this statement, so s is again the only
  // owner when it is reset below.
  weak.lock()->add(4);
  EXPECT_EQ(s->latest(), 4);
  s.reset();
  EXPECT_FALSE(weak.lock().has_value());
}

TEST(ValueStreamTest, EventsAddedByAListenerFollowTheOneBeingDelivered) {
  ValueStream<int> s;
  std::vector<QString> first, second;
  auto record = [](std::vector<QString>& into) {
    return std::make_pair([&into](const int& v) { into.push_back(QString::number(v)); },
                          [&into](std::exception_ptr e) { into.push_back(rt::describeError(e)); });
  };
  auto [v1, e1] = record(first);
  auto a = s.listen(
      [&, v1](const int& v) {
        v1(v);
        if (v == 1) {
          s.add(2);
          s.addError(std::make_exception_ptr(rt::Error("late")));
        }
      },
      e1);
  auto [v2, e2] = record(second);
  auto b = s.listen(v2, e2);
  // The first listener adds 2 and an error while it handles 1. Delivered at once, they would reach
  // the second listener ahead of 1; queued, both listeners see 1, 2, late.
  EXPECT_NO_THROW(s.add(1));
  const std::vector<QString> expected{"1", "2", "late"};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
}

TEST(ValueStreamTest, CloseDuringADeliveryEndsTheStreamAfterTheQueuedEvents) {
  ValueStream<int> s;
  std::vector<int> seen;
  bool doneAfterAll = false;
  auto a = s.listen([&](const int& v) {
    if (v == 1) {
      s.add(2);
      s.close();
    }
  });
  // The done callback checks that both values had already come, so a close() that overtook the
  // queued 2 would leave the flag false.
  auto b = s.listen([&](const int& v) { seen.push_back(v); }, {}, [&] { doneAfterAll = seen.size() == 2; });
  s.add(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_TRUE(doneAfterAll);
}

TEST(ValueStreamTest, ListenerJoiningDuringADeliveryGetsTheLatestOnce) {
  ValueStream<int> s;
  std::vector<int> joined;
  rt::Subscription late;
  auto a = s.listen([&](const int& v) {
    if (v == 1) {
      s.add(2);
      // Joins while 1 is being delivered and 2 is queued. It must get 2 as the latest value, not
      // again from the queue, and 1 not at all; the 3 then follows normally.
      late = s.listen([&](const int& x) { joined.push_back(x); });
    }
  });
  s.add(1);
  s.add(3);
  EXPECT_EQ(joined, (std::vector<int>{2, 3}));
}
