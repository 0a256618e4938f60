/*
 * Stores delays in a mutex-guarded map and runs the callback on the calling thread after the lock
 * is released, so the callback can itself call get or set without deadlock.
 */
#include "group/delay_history.h"

namespace engine {

std::uint16_t delay_history::get(const std::string& tag) const {
  std::lock_guard lock(mutex_);
  auto it = delays_.find(tag);
  return it == delays_.end() ? untested : it->second;
}

void delay_history::set(const std::string& tag, std::uint16_t delay) {
  {
    std::lock_guard lock(mutex_);
    auto& d = delays_[tag];
    // A new tag starts at 0, so storing 0 for it also counts as unchanged.
    if (d == delay) return;
    d = delay;
  }
  notify();
}

void delay_history::on_change(std::function<void()> cb) {
  std::lock_guard lock(mutex_);
  cb_ = std::move(cb);
}

void delay_history::notify() const {
  std::function<void()> cb;
  {
    std::lock_guard lock(mutex_);
    cb = cb_;
  }
  if (cb) cb();
}

}  // namespace engine
