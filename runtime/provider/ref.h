#pragma once

#include <functional>
#include <memory>

#include "runtime/clock.h"
#include "runtime/error_text.h"
#include "runtime/provider/element.h"
#include "runtime/provider/keep_alive_link.h"
#include "runtime/task.h"

namespace rt {

class ProviderContainer;
class ProviderBase;

// What a provider's builder (or a notifier) uses to reach other providers and
// its own life cycle. Every call throws once the element is disposed, so a
// coroutine that outlives its provider stops at its next use of the ref.
class Ref {
 public:
  explicit Ref(ElementBase& self) : self_(&self), alive_(self.aliveToken()) {}

  bool mounted() const { return !alive_.expired(); }
  // Whether anything listens to or watches this element right now.
  bool hasListeners() const { return self().listenerCount() > 0 || self().hasDependents(); }

  // The provider's state; this element is rebuilt when it changes.
  template <class P>
  typename P::State watch(const P& provider);
  // The provider's state, without a dependency.
  template <class P>
  typename P::State read(const P& provider);
  // The notifier object of a notifier provider.
  template <class P>
  auto notifier(const P& provider);
  // The value of an asynchronous provider once it settles.
  template <class P>
  Task<typename P::Value> future(const P& provider);
  // Same, and this element is rebuilt when that provider changes.
  template <class P>
  Task<typename P::Value> watchFuture(const P& provider);
  // Calls `fn(previous, next)` on changes until this element rebuilds or is disposed.
  template <class P, class F>
  void listen(const P& provider, F fn, bool fireImmediately = false);

  void onDispose(std::function<void()> fn) { self().onDispose(std::move(fn)); }
  // The last listener left / a listener came back.
  void onCancel(std::function<void()> fn) { self().onCancel(std::move(fn)); }
  void onResume(std::function<void()> fn) { self().onResume(std::move(fn)); }
  [[nodiscard]] KeepAliveLink keepAlive();
  void invalidateSelf();
  void invalidate(const ProviderBase& provider);

  Clock& clock();
  ProviderContainer& container();
  std::weak_ptr<void> aliveToken() const { return alive_; }

 private:
  ElementBase& self() const {
    if (alive_.expired()) throw Error(QStringLiteral("ref used after its provider was disposed"));
    return *self_;
  }
  ElementBase* self_;
  std::weak_ptr<void> alive_;
};

}  // namespace rt
