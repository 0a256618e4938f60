/*
 * Embeds a QML view in a widget, hands out plug-in registrars and starts the app library. The
 * constructor builds engine, view and container and publishes the object as the current instance;
 * runApp() later passes the same object to the library's entry point.
 */
#include "embedding/view_controller.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QVBoxLayout>

namespace embedding {

namespace {
ViewController* g_instance = nullptr;
}

ViewController::ViewController(QWidget* parent) : QWidget(parent) {
  engine_ = new QQmlEngine;
  engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
  view_ = new QQuickView(engine_, nullptr);
  view_->setResizeMode(QQuickView::SizeRootObjectToView);
  container_ = QWidget::createWindowContainer(view_, this);
  container_->setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(container_);
  g_instance = this;
}

ViewController::~ViewController() {
  // A later controller may have taken this slot, and its pointer must stay.
  if (g_instance == this) g_instance = nullptr;
  // The view uses the engine: the container (and with it the view) goes first.
  delete container_;
  delete engine_;
}

ViewController* ViewController::instance() { return g_instance; }

BinaryMessenger* ViewController::binaryMessenger() const { return defaultMessenger(); }

PluginRegistrar* ViewController::registrarForPlugin(const QString& pluginKey) {
  // operator[] inserts an empty pointer for a new key, so an empty one means a first request; the
  // key is then listed once.
  auto& registrar = registrars_[pluginKey];
  if (!registrar) {
    registrar = std::make_shared<PluginRegistrar>(pluginKey, binaryMessenger());
    pluginKeys_.append(pluginKey);
  }
  return registrar.get();
}

std::expected<void, QString> ViewController::setRootUrl(const QUrl& url) {
  view_->setSource(url);
  if (view_->status() == QQuickView::Error) {
    QStringList errors;
    for (const QQmlError& e : view_->errors()) errors.append(e.toString());
    return std::unexpected(errors.join(QLatin1Char('\n')));
  }
  return {};
}

std::expected<void, QString> ViewController::runApp(const QString& libraryPath) {
  if (app_) return std::unexpected(QStringLiteral("the app code already runs"));
  auto library = std::make_unique<AppLibrary>();
  auto entry = library->open(libraryPath);
  if (!entry) return std::unexpected(entry.error());
  // Stored before the entry point runs, so a nested runApp() call is refused, as is a retry after
  // a non-zero code. When open() fails, app_ stays empty and another attempt is possible.
  app_ = std::move(library);
  if (const int code = (*entry)(this); code != 0) {
    return std::unexpected(QStringLiteral("the app's entry point failed with %1").arg(code));
  }
  return {};
}

}  // namespace embedding
