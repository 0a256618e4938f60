#pragma once

namespace embedding {
class ViewController;
}

// The entry point that the App library exports and the view controller calls
// once, on the UI thread, after the plug-ins are registered. It returns 0 when
// the app code has started.
extern "C" {
typedef int (*KrAppEntryPoint)(embedding::ViewController* controller);
}

namespace embedding {
inline constexpr const char* kAppEntryPointSymbol = "kr_app_main";
}
