/*
 * Posts numbered messages to a ReceivePort from a second thread through its function table, and
 * checks that they arrive in order and that closing the port drops what is queued and makes later
 * posts return 0.
 */
#include <gtest/gtest.h>

#include <thread>

#include "runtime/receive_port.h"
#include "support/event_loop.h"

TEST(ReceivePortTest, DeliversInOrderFromAnotherThreadAndDropsAfterClose) {
  std::vector<QByteArray> got;
  rt::ReceivePort port([&](const QByteArray& m) { got.push_back(m); });
  const auto* api = rt::ReceivePort::postApi();
  // Checked before a member is called, because a table of another size would not match the struct
  // this test was compiled with.
  ASSERT_EQ(api->size, sizeof(KrPostApi));
  std::thread poster([&] {
    for (int i = 0; i < 200; ++i) {
      const auto text = QByteArray::number(i);
      ASSERT_EQ(api->post_text(api->context, port.port(), text.constData(), text.size()), 1);
    }
  });
  poster.join();
  ASSERT_TRUE(testing_support::processUntil([&] { return got.size() == 200; }));
  for (int i = 0; i < 200; ++i) EXPECT_EQ(got[i], QByteArray::number(i));

  const auto text = QByteArray("late");
  api->post_text(api->context, port.port(), text.constData(), text.size());
  port.close();  // queued but not yet delivered: dropped
  testing_support::drainEvents();
  EXPECT_EQ(got.size(), 200u);
  EXPECT_EQ(api->post_text(api->context, port.port(), "x", 1), 0);
  EXPECT_EQ(api->post_text(api->context, 424242, "x", 1), 0);
}
