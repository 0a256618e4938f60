/*
 * Interns names in a static set whose nodes never move, so returned pointers stay valid and equal
 * names share one.
 */
#include "proxy_core/core/preferences/preference_provider_name.h"

#include <set>
#include <string>

namespace proxy_core {

const char* internProviderName(const QString& name) {
  static std::set<std::string> names;
  return names.insert(name.toStdString()).first->c_str();
}

}  // namespace proxy_core
