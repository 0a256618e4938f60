/*
 * Interns texts in a process-wide set. Rehashing does not move the stored strings, so pointers
 * handed out stay valid.
 */
#include "base/text_pool.h"

#include <mutex>
#include <unordered_set>

namespace engine {

char* text_pool::keep(const std::string& text) {
  static char empty[1] = {0};
  if (text.empty()) return empty;
  static std::mutex mutex;
  static auto* texts = new std::unordered_set<std::string>();
  std::lock_guard lock(mutex);
  auto it = texts->insert(text).first;
  return const_cast<char*>(it->c_str());
}

}  // namespace engine
