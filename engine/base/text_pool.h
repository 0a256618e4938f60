// Keeps the texts that the entry points return alive for the life of the
// process: equal texts share one copy, so repeated errors do not grow it.
#pragma once

#include <string>

namespace engine {

class text_pool {
 public:
  // Returns a NUL-terminated copy that is never freed; "" for an empty text.
  static char* keep(const std::string& text);
};

}  // namespace engine
