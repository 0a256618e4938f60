#pragma once

#include <coroutine>
#include <memory>
#include <vector>

namespace app {

// One operation that several coroutines await; each resumes once it ends.
class SharedCompletion {
 public:
  bool done() const { return done_; }
  void finish() {
    done_ = true;
    auto waiters = std::move(waiters_);
    for (auto h : waiters) h.resume();
  }

  // Trivially destructible on purpose (always a temporary of co_await);
  // the caller keeps the completion alive in a named shared_ptr.
  struct Awaiter {
    SharedCompletion* c;
    bool await_ready() const noexcept { return c->done_; }
    void await_suspend(std::coroutine_handle<> h) { c->waiters_.push_back(h); }
    void await_resume() const noexcept {}
  };
  Awaiter wait() { return Awaiter{this}; }

 private:
  bool done_ = false;
  std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace app
