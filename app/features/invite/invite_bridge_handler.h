#pragma once

#include <QObject>
#include <QVariant>
#include <functional>

namespace app {

// The one object the invite page reaches through the web channel: it offers
// nothing but postMessage, and hands each message to its owner.
class InviteBridgeHandler : public QObject {
  Q_OBJECT

 public:
  explicit InviteBridgeHandler(std::function<void(const QVariant&)> onMessage, QObject* parent = nullptr)
      : QObject(parent), onMessage_(std::move(onMessage)) {}

  Q_INVOKABLE void postMessage(const QVariant& message) {
    if (onMessage_) onMessage_(message);
  }

 private:
  std::function<void(const QVariant&)> onMessage_;
};

}  // namespace app
