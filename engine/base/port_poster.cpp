/*
 * Passes texts to the current posting interface; post reads the pointer once, so check and call
 * agree.
 */
#include "base/port_poster.h"

namespace engine {

port_poster& port_poster::instance() {
  static port_poster p;
  return p;
}

bool port_poster::post(long long port, const std::string& text) const {
  const KrPostApi* api = api_.load();
  if (!api || !api->post_text) return false;
  return api->post_text(api->context, port, text.c_str(), text.size()) == 1;
}

}  // namespace engine
