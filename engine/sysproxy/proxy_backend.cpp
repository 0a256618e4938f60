/*
 * Chooses the backend for this desktop, or recreates the one a journal names, and returns null
 * when none fits.
 */
#include "sysproxy/proxy_backend.h"

#include <cstdlib>

#include "sysproxy/file_backend.h"
#include "sysproxy/gsettings_backend.h"
#include "sysproxy/kde_backend.h"
#include "sysproxy/networksetup_backend.h"

namespace engine {

std::unique_ptr<proxy_backend> proxy_backend::by_name(const std::string& name) {
  // Reverses file_backend::name(): "file:/tmp/p.json" gives the path "/tmp/p.json".
  if (name.rfind("file:", 0) == 0) return std::make_unique<file_backend>(name.substr(5));
  if (name == "gsettings") return std::make_unique<gsettings_backend>();
  if (name == "kde") return std::make_unique<kde_backend>();
  if (name == "networksetup") return std::make_unique<networksetup_backend>();
  return nullptr;
}

std::unique_ptr<proxy_backend> proxy_backend::detect() {
  // A non-empty override ends the search even if by_name() does not know it, which is how "none"
  // yields null.
  if (const char* forced = std::getenv("ENGINE_SYSTEM_PROXY"); forced && *forced) return by_name(forced);
#ifdef __APPLE__
  if (networksetup_backend::available()) return std::make_unique<networksetup_backend>();
#endif
  // KDE is asked first because the gsettings check looks at the tool and schema, not at which
  // desktop is running.
  if (kde_backend::available()) return std::make_unique<kde_backend>();
  if (gsettings_backend::available()) return std::make_unique<gsettings_backend>();
  return nullptr;
}

}  // namespace engine
