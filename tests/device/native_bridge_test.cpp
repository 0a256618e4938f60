/*
 * Checks that asking the platform for its channel name gives the text it answers, and "guanwang"
 * for an error, a missing handler or an answer of another type. A fake handler on a messenger
 * plays the platform side.
 */
#include <gtest/gtest.h>

#include "app/core/device/ad_channel.h"
#include "app/core/device/native_bridge.h"
#include "embedding/binary_messenger.h"
#include "embedding/method_channel.h"
#include "support/event_loop.h"

using app::NativeBridge;
using embedding::MethodResult;
using testing_support::await;

TEST(NativeBridge, WithoutAHandlerTheChannelIsGuanwang) {
  embedding::BinaryMessenger messenger;
  EXPECT_EQ(await(NativeBridge::getChannel(&messenger)), QStringLiteral("guanwang"));
  EXPECT_EQ(await(NativeBridge::getChannel(nullptr)), QStringLiteral("guanwang"));
}

TEST(NativeBridge, ATextAnswerIsTheChannelAnythingElseGuanwang) {
  const struct {
    const char* name;
    MethodResult answer;
    QString expected;
  } cases[] = {
      {"text", MethodResult::success(QStringLiteral("store_a")), QStringLiteral("store_a")},
      {"none", MethodResult::success(), QStringLiteral("guanwang")},
      {"not a text", MethodResult::success(7), QStringLiteral("guanwang")},
      {"error", MethodResult::error(QStringLiteral("E"), QStringLiteral("boom")), QStringLiteral("guanwang")},
      {"not implemented", MethodResult::notImplemented(), QStringLiteral("guanwang")},
  };
  for (const auto& c : cases) {
    embedding::BinaryMessenger messenger;
    QString asked;
    // The channel object is a temporary, so the handler has to live on in the messenger. It
    // captures locals of this loop pass, which is why the messenger is created anew for each row.
    embedding::MethodChannel(&messenger, QStringLiteral("com.tidewren/native"))
        .setMethodCallHandler([&](const embedding::MethodCall& call, embedding::MethodChannel::Result result) {
          asked = call.method;
          result(c.answer);
        });
    EXPECT_EQ(await(NativeBridge::getChannel(&messenger)), c.expected) << c.name;
    // Most rows expect the fall-back, which would also appear if the handler were never reached.
    // This shows that it was.
    EXPECT_EQ(asked, QStringLiteral("getChannel")) << c.name;
  }
}

TEST(AdChannel, NoneUntilSet) {
  // The value is shared by the whole process, so the empty state has to be checked before anything
  // sets it.
  EXPECT_FALSE(app::adChannel().has_value());
  app::setAdChannel(QStringLiteral("guanwang"));
  EXPECT_EQ(app::adChannel(), QStringLiteral("guanwang"));
}
