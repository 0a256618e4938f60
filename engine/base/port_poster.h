// Posts texts to the message ports through the posting interface that
// setupOnce hands over (the latest one wins).
#pragma once

#include <atomic>
#include <string>

#include "abi/kr_post_api.h"

namespace engine {

class port_poster {
 public:
  static port_poster& instance();

  void set_api(const KrPostApi* api) { api_.store(api); }
  bool ready() const { return api_.load() != nullptr; }
  bool post(long long port, const std::string& text) const;

 private:
  std::atomic<const KrPostApi*> api_{nullptr};
};

}  // namespace engine
