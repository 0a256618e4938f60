/*
 * Runs the plug-in registration against a registry that records what is asked of it. The recorded
 * keys and the table are compared with one fixed list, which pins the order and the way each entry
 * is hooked up. A call sent over the registry's messenger before and after registration then shows
 * that the native handler is really attached.
 */
#include "host/runner/register_generated_plugins.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <memory>

#include "embedding/method_channel.h"
#include "support/event_loop.h"

namespace {

// Records every registrar request.
class RecordingRegistry : public embedding::PluginRegistry {
 public:
  // Repeated requests stay in the record, while the registrar for a key is made once and reused.
  // The registry owns it and the caller only borrows the pointer.
  embedding::PluginRegistrar* registrarForPlugin(const QString& key) override {
    requests.append(key);
    auto& r = registrars[key];
    if (!r) r = std::make_unique<embedding::PluginRegistrar>(key, &messenger);
    return r.get();
  }

  // Stands before the registrars, which hold its address, so that it is destroyed after them.
  embedding::BinaryMessenger messenger;
  QStringList requests;
  std::map<QString, std::unique_ptr<embedding::PluginRegistrar>> registrars;
};

// A plug-in added or moved here also shifts the count 17 and the positions 2, 11 and 13 in the
// table test.
const QStringList kExpectedOrder = {
    QStringLiteral("DeviceInfoPlugin"),       QStringLiteral("FileChooserPlugin"),
    QStringLiteral("InAppBrowserPlugin"),     QStringLiteral("TimeZonePlugin"),
    QStringLiteral("PackageInfoPlugin"),      QStringLiteral("StandardDirectoriesPlugin"),
    QStringLiteral("UrlSchemeHandlerPlugin"), QStringLiteral("ScreenInfoPlugin"),
    QStringLiteral("ShareSheetPlugin"),       QStringLiteral("PreferencesPlugin"),
    QStringLiteral("SqliteAccessPlugin"),     QStringLiteral("SqliteLibraryPlugin"),
    QStringLiteral("SystemTrayPlugin"),       QStringLiteral("KrSingboxPlugin"),
    QStringLiteral("UrlLauncherPlugin"),      QStringLiteral("WebViewPlugin"),
    QStringLiteral("WindowManagerPlugin"),
};

TEST(RegisterGeneratedPluginsTest, EveryPluginOnceInTheFixedOrder) {
  RecordingRegistry registry;
  RegisterGeneratedPlugins(&registry);

  EXPECT_EQ(registry.requests, kExpectedOrder);
  // removeDuplicates() returns how many entries it took out, so 0 also rules out a key that stands
  // twice in the expected list itself.
  EXPECT_EQ(registry.requests.removeDuplicates(), 0);
}

TEST(RegisterGeneratedPluginsTest, TableSaysHowEachEntryMeetsItsRegistrar) {
  const auto table = generatedPlugins();
  ASSERT_EQ(table.size(), 17u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].key);
    EXPECT_EQ(QString::fromLatin1(table[i].key), kExpectedOrder.at(static_cast<qsizetype>(i)));
    // Counted from 0, position 2 is InAppBrowserPlugin, 11 is SqliteLibraryPlugin and 13, further
    // down, is KrSingboxPlugin.
    const PluginHookup expected = i == 2    ? PluginHookup::CreateInstance
                                  : i == 11 ? PluginHookup::RegistrarOnly
                                            : PluginHookup::Register;
    EXPECT_EQ(table[i].hookup, expected);
    // Only the proxy core's plug-in has native code here; Qt serves the rest.
    EXPECT_EQ(table[i].attach != nullptr, i == 13);
  }
}

TEST(RegisterGeneratedPluginsTest, ProxyCoreChannelAnswersAfterRegistration) {
  RecordingRegistry registry;
  // The channel exists before registration and gets no implementation then, so the later success
  // can only come from RegisterGeneratedPlugins.
  embedding::MethodChannel channel(&registry.messenger, QStringLiteral("kr_singbox_plugin"));
  ASSERT_TRUE(testing_support::await(channel.invokeMethod(QStringLiteral("getPlatformVersion"))).isNotImplemented());

  RegisterGeneratedPlugins(&registry);
  EXPECT_TRUE(testing_support::await(channel.invokeMethod(QStringLiteral("getPlatformVersion"))).isSuccess());
}

}  // namespace
