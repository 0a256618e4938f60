#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace testing_support {

// Calls that hang until the test lets them go: `co_await parked.park();`.
// Release them before the test ends, or their frames are never freed.
class ParkedCalls {
 public:
  // Trivially destructible: it is always awaited as a temporary.
  struct Awaiter {
    ParkedCalls* calls;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { calls->handles_.push_back(h); }
    void await_resume() const noexcept {}
  };

  Awaiter park() { return Awaiter{this}; }
  std::size_t size() const { return handles_.size(); }
  void releaseAll() {
    auto handles = std::exchange(handles_, {});
    for (auto h : handles) h.resume();
  }

 private:
  std::vector<std::coroutine_handle<>> handles_;
};

}  // namespace testing_support
