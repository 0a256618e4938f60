#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <expected>
#include <memory>

#include "embedding/app_library.h"
#include "embedding/binary_messenger.h"
#include "embedding/plugin_registry.h"

class QQmlEngine;
class QQuickView;

namespace embedding {

// Hosts the app's QML inside the host's window and is the plug-in registry.
// The host makes it the window's content, registers the plug-ins with it and
// then has it run the App library's entry point.
class ViewController : public QWidget, public PluginRegistry {
  Q_OBJECT
 public:
  explicit ViewController(QWidget* parent = nullptr);
  ~ViewController() override;

  // The controller the host created (the latest one alive), or nullptr.
  static ViewController* instance();

  BinaryMessenger* binaryMessenger() const;
  PluginRegistrar* registrarForPlugin(const QString& pluginKey) override;
  // Plug-in keys in the order their registrars were first asked for.
  QStringList pluginKeys() const { return pluginKeys_; }

  // The engine and the view that show the app's QML; "qrc:/qt/qml" is on the
  // engine's import path.
  QQmlEngine* engine() const { return engine_; }
  QQuickView* quickView() const { return view_; }

  // Shows `url` as the root view; the QML errors when it does not load.
  std::expected<void, QString> setRootUrl(const QUrl& url);

  // Opens the App library (by default next to the executable) and runs its
  // entry point. Runs at most once per controller.
  std::expected<void, QString> runApp(const QString& libraryPath = AppLibrary::defaultPath());

 private:
  QQmlEngine* engine_ = nullptr;
  QQuickView* view_ = nullptr;
  QWidget* container_ = nullptr;
  std::unique_ptr<AppLibrary> app_;
  QHash<QString, std::shared_ptr<PluginRegistrar>> registrars_;
  QStringList pluginKeys_;
};

}  // namespace embedding
