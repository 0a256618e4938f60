/*
 * Asks the host for its distribution channel over a method channel and answers the default when
 * that fails.
 */
#include "app/core/device/native_bridge.h"

#include "embedding/binary_messenger.h"
#include "embedding/method_channel.h"

namespace app {

rt::Task<QString> NativeBridge::getChannel() { co_return co_await getChannel(embedding::defaultMessenger()); }

rt::Task<QString> NativeBridge::getChannel(embedding::BinaryMessenger* messenger) {
  const QString fallback = QString::fromLatin1(kDefaultChannel);
  try {
    const embedding::MethodChannel channel(messenger, QString::fromLatin1(kChannel));
    const auto result = co_await channel.invokeMethod(QStringLiteral("getChannel"));
    // An empty text still counts as an answer; an error result or another type falls through to
    // the default, as an exception does.
    if (result.isSuccess() && result.value().isString()) co_return result.value().toString();
  } catch (...) {
  }
  co_return fallback;
}

}  // namespace app
