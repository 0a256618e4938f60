#pragma once

#include <QString>

#include "runtime/task.h"

namespace embedding {
class BinaryMessenger;
}

namespace app {

// The app's own channel to the host ("com.tidewren/native").
class NativeBridge {
 public:
  static constexpr const char* kChannel = "com.tidewren/native";
  static constexpr const char* kDefaultChannel = "guanwang";

  // The distribution channel the host reports; "guanwang" when no handler
  // answers with a text. Never fails.
  static rt::Task<QString> getChannel();
  static rt::Task<QString> getChannel(embedding::BinaryMessenger* messenger);
};

}  // namespace app
