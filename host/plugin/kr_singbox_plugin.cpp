/*
 * Serves a method channel that knows one question, the operating system's name and version.
 * Registering installs a handler that passes calls to a plug-in object, which answers
 * getPlatformVersion with the text and other methods with "not implemented".
 */
#include "host/plugin/kr_singbox_plugin.h"

#include <QSysInfo>
#include <memory>

void KrSingboxPlugin::registerWithRegistrar(embedding::PluginRegistrar* registrar) {
  embedding::MethodChannel channel(registrar->messenger(), QString::fromLatin1(kChannelName));
  auto plugin = std::make_shared<const KrSingboxPlugin>();
  // The handler shares ownership of the plug-in, which therefore lives as long as a copy of the
  // handler does.
  channel.setMethodCallHandler(
      [plugin](const embedding::MethodCall& call, const embedding::MethodChannel::Result& result) {
        plugin->handleMethodCall(call, result);
      });
}

void KrSingboxPlugin::handleMethodCall(const embedding::MethodCall& call,
                                       const embedding::MethodChannel::Result& result) const {
  if (call.method == QLatin1String("getPlatformVersion")) {
    result(embedding::MethodResult::success(platformVersion()));
    return;
  }
  result(embedding::MethodResult::notImplemented());
}

QString KrSingboxPlugin::platformVersion() {
#if defined(Q_OS_MACOS)
  // productVersion() is the bare number, such as "14.5", so the system's name is put before it.
  return QStringLiteral("macOS ") + QSysInfo::productVersion();
#elif defined(Q_OS_LINUX)
  // PRETTY_NAME of /etc/os-release, e.g. "Debian GNU/Linux 12 (bookworm)".
  return QStringLiteral("Linux ") + QSysInfo::prettyProductName();
#else
  return QSysInfo::prettyProductName();
#endif
}
