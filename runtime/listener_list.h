#pragma once

#include <algorithm>
#include <vector>

namespace rt {

// Listeners held by plain pointer; each removes itself before it dies. A
// listener may add or remove listeners while being told.
template <class L>
class ListenerList {
 public:
  void add(L* listener) {
    if (std::find(items_.begin(), items_.end(), listener) == items_.end()) items_.push_back(listener);
  }
  void remove(L* listener) { std::erase(items_, listener); }
  bool empty() const { return items_.empty(); }

  template <class F>
  void notify(F f) const {
    const auto current = items_;
    for (L* l : current)
      if (std::find(items_.begin(), items_.end(), l) != items_.end()) f(l);
  }

 private:
  std::vector<L*> items_;
};

}  // namespace rt
