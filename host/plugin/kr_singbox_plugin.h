#pragma once

#include <QString>

#include "embedding/method_call.h"
#include "embedding/method_channel.h"
#include "embedding/plugin_registrar.h"

// Answers the proxy core's plug-in channel. The app code reaches the engine
// directly, so the channel only tells the operating system's version.
class KrSingboxPlugin {
 public:
  static constexpr const char* kChannelName = "kr_singbox_plugin";

  // Opens the channel on the registrar's messenger with a plug-in behind it.
  static void registerWithRegistrar(embedding::PluginRegistrar* registrar);

  void handleMethodCall(const embedding::MethodCall& call, const embedding::MethodChannel::Result& result) const;

  // "macOS " + the version on macOS, "Linux " + the distribution's name on Linux.
  static QString platformVersion();
};
