// CPU use over 30 s of the home tab while connected and idle, with its window
// shown and hidden, beside an empty Qt Quick window running one comparable
// animation. Goals: hidden at most 0.5 % of one core; shown at most the
// empty window's figure.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/core/theme/app_theme.h"
#include "app/core/view/view_scope.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "app/features/home/bulletins/bulletin_list_provider.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "runtime/provider/provider_container.h"

// Declared at global scope, since inside the unnamed namespace it would name a different function.
void qml_register_types_Kestrel();

namespace {

// Taking the address gives the linker a reference to the code that registers the QML types, which
// it could otherwise leave out of a static library. volatile keeps the compiler from dropping the
// pointer.
[[maybe_unused]] void (*volatile g_keepKestrelTypes)() = &qml_register_types_Kestrel;
// HOME_BENCH_SECONDS shortens a trial run.
const int kSeconds = qEnvironmentVariableIntValue("HOME_BENCH_SECONDS") > 0
                         ? qEnvironmentVariableIntValue("HOME_BENCH_SECONDS")
                         : 30;

// The proxy core reports connected and nothing else.
class ConnectedCore : public proxy_core::ConnectionNotifier {
 public:
  rt::ValueStream<proxy_core::ConnectionStatus> build() override {
    rt::ValueStream<proxy_core::ConnectionStatus> s;
    s.add(proxy_core::ConnectionStatus::connected());
    return s;
  }
};

// The event loop as the app runs it: asleep until something is due.
void runFor(int ms) {
  // A nested loop rather than a sleep, so that timers, animations and window events go on during
  // the measured time.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

double cpuSeconds() {
  rusage u{};
  // RUSAGE_SELF covers all threads of the process, so a separate render thread of Qt Quick is
  // counted with the main one.
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Percent of one core over the phase.
double measure(const char* name) {
  const double before = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  runFor(kSeconds * 1000);
  // Divides by the time that really passed, as the loop may end a little late. 0.15 s of CPU in 30
  // s is 0.5 %; several busy threads can bring the figure above 100.
  const double percent = (cpuSeconds() - before) / (static_cast<double>(wall.elapsed()) / 1000.0) * 100.0;
  std::printf("%-34s %6.2f %% of one core\n", name, percent);
  std::fflush(stdout);
  return percent;
}

// Lets the work that follows a change, such as loading and the first frames, die down so that it
// does not count in the next measure().
void settle() { runFor(3000); }

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  app::AppTheme::applyStyle();

  double empty = 0;
  {
    // This window lives in a block of its own, so that it and its animation are gone before the
    // home tab is measured. Both views have the same size to keep the figures comparable.
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(395, 740);
    QQmlComponent component(view.engine());
    component.setData(R"(
      import QtQuick
      Rectangle {
        color: "white"
        Rectangle {
          anchors.centerIn: parent; width: 160; height: 160; radius: 80; color: "#10B981"; opacity: 0.2
          SequentialAnimation on scale {
            loops: Animation.Infinite
            NumberAnimation { from: 0.92; to: 1.06; duration: 1200 }
            NumberAnimation { from: 1.06; to: 0.92; duration: 1200 }
          }
        }
      })",
                      QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    // An item made by create() has no visual parent and would not be drawn until it is put under
    // the content item. The view did not load it, so the resize mode does not apply and the size
    // is set by hand.
    root->setParentItem(view.contentItem());
    root->setSize(QSizeF(395, 740));
    view.show();
    settle();
    empty = measure("empty window, one animation");
    // Deleted while the component, the view and its engine still exist.
    delete root;
  }

  auto prefs = proxy_core::SharedPreferences::inMemory();
  prefs->setString("selected_region_uid", "auto_0");
  prefs->setBool("selected_region_is_auto", true);
  app::BulletinList bulletins{{"系统升级公告", "本周六凌晨进行升级维护", std::nullopt, app::BulletinType::normal},
                              {"新节点上线", "", std::nullopt, app::BulletinType::normal}};
  // The overrides replace stored preferences, the proxy core and the bulletin list with fixed
  // values, so that runs do not depend on a user's data or a network. They are in place before the
  // view is created.
  rt::ProviderContainer container({
      proxy_core::sharedPreferencesProvider.overrideWithValue(prefs),
      proxy_core::connectionNotifierProvider.overrideWith([] { return std::make_shared<ConnectedCore>(); }),
      app::serverBulletinListProvider.overrideWithValue(bulletins),
  });
  double shown = 0, hidden = 0;
  {
    // Declared before the view and so destroyed after it: the QML objects go first, while the
    // scope is still there.
    app::ViewScope scope(container);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(395, 740);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kestrel/HomeScreen.qml")));
    // A qrc file loads synchronously, so the status is already final here.
    if (view.status() != QQuickView::Ready) {
      std::fprintf(stderr, "HomeScreen did not load\n");
      return 1;
    }
    view.show();
    settle();
    // Connecting happens once the window has settled, and a second settle() follows, so that the
    // measured phase holds the steady connected state and not the change to it.
    container.notifier(app::vpnStateProvider)->markConnected();
    settle();
    shown = measure("home, connected, window shown");
    // Only the visibility changes between the two phases; the scene and the connected state stay
    // as they are.
    view.hide();
    settle();
    hidden = measure("home, connected, window hidden");
    std::printf("connection time after the run: %s\n",
                qPrintable(container.read(app::vpnStateProvider).connectionTime));
  }
  // A figure equal to its limit counts as met. A missed goal is only printed and leaves the exit
  // code at 0.
  std::printf("goals: hidden <= 0.50 %% (%s), shown <= empty window %.2f %% (%s)\n", hidden <= 0.5 ? "met" : "missed",
              empty, shown <= empty ? "met" : "missed");
  return 0;
}
