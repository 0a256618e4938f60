#pragma once

#include <QSize>
#include <memory>

#include "app/core/system_tray/tray_menu.h"
#include "app/core/window/window_manager.h"
#include "runtime/provider/provider.h"

namespace app {

// The main window's controller: title, fixed size and options; open, close
// (into the tray) and quit.
class WindowNotifier : public rt::AsyncNotifier<bool> {
 public:
  static constexpr QSize kSize{395, 740};
  static constexpr rt::Millis kAbortLimit{2000};
  static constexpr rt::Millis kEngineStopLimit{5000};

  rt::Task<bool> build() override;

  rt::Task<void> open(bool focus = true);
  // Hides the window and leaves the task switcher; without a tray icon to
  // come back through, it only minimises the window.
  rt::Task<void> close();
  // Disconnects (bounded; past the limit the engine is stopped directly,
  // bounded too), removes the tray icon and closes the window for good.
  rt::Task<void> quit();

  // Silent start counts only while there is a tray icon to open the window.
  bool startsHidden();

  // True once an engine stop at quit did not finish in time: the process
  // must then end without waiting for the engine's worker.
  static bool engineStopUnfinished();

 private:
  rt::Task<void> stopEngineBounded();

  std::shared_ptr<WindowManager> manager_;
};

inline const rt::AsyncNotifierProvider<WindowNotifier> windowNotifierProvider("windowNotifierProvider");

// What a tray menu item does, carried out by the window controller.
void runTrayAction(rt::ProviderContainer& container, TrayAction action);

}  // namespace app
