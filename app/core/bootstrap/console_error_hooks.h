#pragma once

namespace app {

// Until the proxy core's logger takes over: Qt's error reports and errors of
// tasks nobody awaits go to the console (the latter count as handled).
void installConsoleErrorHooks();

}  // namespace app
