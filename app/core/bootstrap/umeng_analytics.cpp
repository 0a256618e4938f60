/*
 * Sends the analytics calls through a method channel built anew for each send; with a null
 * messenger nothing is sent, and replies are ignored.
 */
#include "app/core/bootstrap/umeng_analytics.h"

#include <QCborArray>

#include "embedding/method_channel.h"

namespace app {

namespace {
void send(embedding::BinaryMessenger* messenger, const QString& method, const QCborValue& arguments) {
  if (!messenger) return;
  const embedding::MethodChannel channel(messenger, QString::fromLatin1(UmengAnalytics::kChannel));
  channel.invokeMethod(method, arguments, [](const embedding::MethodResult&) {});
}
}  // namespace

void UmengAnalytics::initCommon(const QString& firstKey, const QString& secondKey, const QString& channel) const {
  // The array is positional: first key, second key, channel.
  send(messenger_, QStringLiteral("initCommon"), QCborArray{firstKey, secondKey, channel});
}

void UmengAnalytics::setPageCollectionModeManual() const {
  send(messenger_, QStringLiteral("setPageCollectionModeManual"), QCborValue(QCborValue::Null));
}

}  // namespace app
