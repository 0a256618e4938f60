#pragma once

class QWidget;

namespace app {

// Puts the window into the task switcher or takes it out (on X11 the
// _NET_WM_STATE_SKIP_TASKBAR state); elsewhere it does nothing yet.
void setSkipTaskbarState(QWidget* window, bool skip);

}  // namespace app
