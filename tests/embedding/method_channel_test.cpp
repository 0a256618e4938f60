/*
 * Drives a MethodChannel over a BinaryMessenger and checks the answer for each way a call can go:
 * no handler, a normal reply, an exception, and bytes or values that do not fit the codec. A call
 * is encoded, delivered to the handler from the event loop, and its result travels back the same
 * way. The tests therefore have to run the loop, through await or processUntil, before they look
 * at an answer.
 */
#include "embedding/method_channel.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QThread>
#include <optional>
#include <thread>

#include "embedding/standard_method_codec.h"
#include "support/event_loop.h"

namespace embedding {
namespace {

using testing_support::await;
using testing_support::processUntil;

// A private messenger per test, so that handlers never leak between tests.
class MethodChannelTest : public ::testing::Test {
 protected:
  // Declared before the channel, which keeps a pointer to it: members are destroyed in reverse
  // order, so the messenger outlives the channel.
  BinaryMessenger messenger;
  MethodChannel channel{&messenger, QStringLiteral("test/channel")};
};

TEST_F(MethodChannelTest, ChannelWithoutHandlerAnswersNotImplemented) {
  EXPECT_TRUE(await(channel.invokeMethod(QStringLiteral("anything"))).isNotImplemented());

  std::optional<MethodResult> viaCallback;
  // The callback form must give the same answer as the awaited one. It writes to a local by
  // reference, so the test waits for it before returning.
  channel.invokeMethod(QStringLiteral("anything"), QCborValue(1), [&](const MethodResult& r) { viaCallback = r; });
  ASSERT_TRUE(processUntil([&] { return viaCallback.has_value(); }));
  EXPECT_TRUE(viaCallback->isNotImplemented());
}

TEST_F(MethodChannelTest, AnswersTravelBackWithTheirContent) {
  channel.setMethodCallHandler([](const MethodCall& call, MethodChannel::Result result) {
    if (call.method == QLatin1String("echo")) {
      result(MethodResult::success(call.arguments));
    } else if (call.method == QLatin1String("fail")) {
      result(MethodResult::error(QStringLiteral("E42"), QStringLiteral("出错了"), QCborMap{{QStringLiteral("n"), 1}}));
    } else {
      result(MethodResult::notImplemented());
    }
  });
  // Mixes a non-ASCII key, text, an integer, a fraction and a zero byte, so that a loss of kind or
  // a cut at the zero would show in the comparison.
  const QCborValue args =
      QCborMap{{QStringLiteral("地区"), QCborArray{QStringLiteral("hk"), 3, 1.5, QByteArray("\x00", 1)}}};

  EXPECT_EQ(await(channel.invokeMethod(QStringLiteral("echo"), args)), MethodResult::success(args));
  EXPECT_EQ(await(channel.invokeMethod(QStringLiteral("fail"))),
            MethodResult::error(QStringLiteral("E42"), QStringLiteral("出错了"), QCborMap{{QStringLiteral("n"), 1}}));
  EXPECT_TRUE(await(channel.invokeMethod(QStringLiteral("other"))).isNotImplemented());

  // An empty handler removes the earlier one, and the channel answers as if none had ever been
  // set.
  channel.setMethodCallHandler({});
  EXPECT_TRUE(await(channel.invokeMethod(QStringLiteral("echo"), args)).isNotImplemented());
}

TEST_F(MethodChannelTest, HandlerRunsOnTheLoopNotInsideTheCall) {
  bool ran = false;
  channel.setMethodCallHandler([&](const MethodCall&, MethodChannel::Result result) {
    ran = true;
    result(MethodResult::success());
  });
  std::optional<MethodResult> answer;
  channel.invokeMethod(QStringLiteral("m"), QCborValue(QCborValue::Null), [&](const MethodResult& r) { answer = r; });
  // The loop has not run since invokeMethod, so a handler that had already run would have been
  // called directly from inside the call.
  EXPECT_FALSE(ran);
  ASSERT_TRUE(processUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(ran);
}

TEST_F(MethodChannelTest, AnswerFromAnotherThreadArrivesOnTheMessengersThreadOnce) {
  channel.setMethodCallHandler([](const MethodCall&, MethodChannel::Result result) {
    // The result is captured by copy, because the handler returns before the thread has answered.
    std::thread([result] {
      result(MethodResult::success(QStringLiteral("first")));
      result(MethodResult::success(QStringLiteral("second")));
    }).detach();
  });
  int answers = 0;
  QThread* answeredOn = nullptr;
  QString value;
  channel.invokeMethod(QStringLiteral("m"), QCborValue(QCborValue::Null), [&](const MethodResult& r) {
    ++answers;
    answeredOn = QThread::currentThread();
    value = r.value().toString();
  });
  ASSERT_TRUE(processUntil([&] { return answers > 0; }));
  // Waiting stops at the first answer. Handling the remaining events gives a second one the chance
  // to arrive, without which the count of 1 would prove little.
  testing_support::drainEvents();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(value, QStringLiteral("first"));
  // The result was called on the worker thread, yet the callback has to run on the thread the
  // messenger belongs to.
  EXPECT_EQ(answeredOn, messenger.thread());
}

TEST_F(MethodChannelTest, ThrowingHandlerAnswersAnError) {
  // The exception must not escape into the event loop. Its text becomes the message of the error
  // answer, under a code of its own.
  channel.setMethodCallHandler([](const MethodCall&, MethodChannel::Result) { throw std::runtime_error("boom"); });
  const MethodResult r = await(channel.invokeMethod(QStringLiteral("m")));
  ASSERT_TRUE(r.isError());
  EXPECT_EQ(r.errorInfo().code, QLatin1String(method_errors::kHandlerFailed));
  EXPECT_EQ(r.errorInfo().message, QStringLiteral("boom"));
}

TEST_F(MethodChannelTest, MalformedCallIsAnsweredWithAnError) {
  bool handlerRan = false;
  channel.setMethodCallHandler([&](const MethodCall&, MethodChannel::Result r) {
    handlerRan = true;
    r(MethodResult::success());
  });
  // The first is a list of two items with only one present. The second is well-formed, [1, 2], but
  // has a number where the method name belongs. The third is plain text that does not parse as
  // CBOR.
  const QByteArray payloads[] = {QByteArray::fromHex("8201"), QByteArray::fromHex("820102"), QByteArray("not cbor")};
  for (const QByteArray& payload : payloads) {
    SCOPED_TRACE(payload.toHex().toStdString());
    // Goes to the messenger directly, since invokeMethod encodes its calls properly and could not
    // send such bytes.
    const QByteArray reply = await(messenger.request(channel.name(), payload));
    auto decoded = StandardMethodCodec::decodeResult(reply);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_TRUE(decoded->isError());
    EXPECT_EQ(decoded->errorInfo().code, QLatin1String(method_errors::kMalformedMessage));
  }
  EXPECT_FALSE(handlerRan);
}

TEST_F(MethodChannelTest, MalformedReplyBecomesAnError) {
  // A raw handler replaces the channel's own one, so the broken bytes reach the decoding on the
  // caller's side.
  messenger.setMessageHandler(channel.name(), [](const QByteArray&, BinaryMessenger::BinaryReply reply) {
    reply(QByteArray::fromHex("83000102"));  // three items: neither a success nor an error
  });
  const MethodResult r = await(channel.invokeMethod(QStringLiteral("m")));
  ASSERT_TRUE(r.isError());
  EXPECT_EQ(r.errorInfo().code, QLatin1String(method_errors::kMalformedMessage));
}

TEST_F(MethodChannelTest, ArgumentsOutsideTheCodecAreRefusedBeforeSending) {
  bool handlerRan = false;
  channel.setMethodCallHandler([&](const MethodCall&, MethodChannel::Result r) {
    handlerRan = true;
    r(MethodResult::success());
  });
  // A default QCborValue is undefined, which the codec refuses, unlike the Null passed in other
  // tests. The error comes back as a normal answer, and the handler must not see the call.
  const MethodResult r = await(channel.invokeMethod(QStringLiteral("m"), QCborValue()));
  ASSERT_TRUE(r.isError());
  EXPECT_EQ(r.errorInfo().code, QLatin1String(method_errors::kUnsupportedValue));
  EXPECT_FALSE(handlerRan);
}

TEST(DefaultMessengerTest, NativeBridgeChannelHasNoHandler) {
  // Both calls must give the same messenger, as a handler set through one pointer has to be found
  // through the other.
  ASSERT_EQ(defaultMessenger(), defaultMessenger());
  MethodChannel bridge(defaultMessenger(), QStringLiteral("com.tidewren/native"));
  EXPECT_TRUE(await(bridge.invokeMethod(QStringLiteral("getChannel"))).isNotImplemented());
}

}  // namespace
}  // namespace embedding
