#pragma once

#include <QString>

#include "embedding/binary_messenger.h"

namespace embedding {

// What one plug-in gets from the host: its key and the messenger on which it
// opens its channels.
class PluginRegistrar {
 public:
  PluginRegistrar(QString pluginKey, BinaryMessenger* messenger)
      : pluginKey_(std::move(pluginKey)), messenger_(messenger) {}

  const QString& pluginKey() const { return pluginKey_; }
  BinaryMessenger* messenger() const { return messenger_; }

 private:
  QString pluginKey_;
  BinaryMessenger* messenger_;
};

}  // namespace embedding
