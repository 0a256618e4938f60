#include "host/runner/register_generated_plugins.h"

#include <array>

#include "host/plugin/kr_singbox_plugin.h"

namespace {

// Every entry but the proxy core's is a capability that the app gets from Qt
// itself (QSysInfo, QFileDialog, Qt WebEngine, QTimeZone, QStandardPaths,
// QScreen, QSystemTrayIcon, QDesktopServices, SQLite linked into App, ...), so
// it keeps its place in the order and attaches nothing.
constexpr std::array<GeneratedPlugin, 17> kPlugins{{
    {"DeviceInfoPlugin", PluginHookup::Register, nullptr},
    {"FileChooserPlugin", PluginHookup::Register, nullptr},
    {"InAppBrowserPlugin", PluginHookup::CreateInstance, nullptr},
    {"TimeZonePlugin", PluginHookup::Register, nullptr},
    {"PackageInfoPlugin", PluginHookup::Register, nullptr},
    {"StandardDirectoriesPlugin", PluginHookup::Register, nullptr},
    {"UrlSchemeHandlerPlugin", PluginHookup::Register, nullptr},
    {"ScreenInfoPlugin", PluginHookup::Register, nullptr},
    {"ShareSheetPlugin", PluginHookup::Register, nullptr},
    {"PreferencesPlugin", PluginHookup::Register, nullptr},
    {"SqliteAccessPlugin", PluginHookup::Register, nullptr},
    {"SqliteLibraryPlugin", PluginHookup::RegistrarOnly, nullptr},
    {"SystemTrayPlugin", PluginHookup::Register, nullptr},
    {"KrSingboxPlugin", PluginHookup::Register, &KrSingboxPlugin::registerWithRegistrar},
    {"UrlLauncherPlugin", PluginHookup::Register, nullptr},
    {"WebViewPlugin", PluginHookup::Register, nullptr},
    {"WindowManagerPlugin", PluginHookup::Register, nullptr},
}};

}  // namespace

std::span<const GeneratedPlugin> generatedPlugins() { return kPlugins; }

void RegisterGeneratedPlugins(embedding::PluginRegistry* registry) {
  for (const GeneratedPlugin& plugin : kPlugins) {
    embedding::PluginRegistrar* registrar = registry->registrarForPlugin(QString::fromLatin1(plugin.key));
    if (plugin.attach) plugin.attach(registrar);
  }
}
