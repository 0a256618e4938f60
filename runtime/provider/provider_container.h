#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "runtime/async_value.h"
#include "runtime/clock.h"
#include "runtime/provider/element.h"
#include "runtime/provider/provider_base.h"
#include "runtime/subscription.h"
#include "runtime/task.h"

namespace rt {

// Holds the state of every provider that something has used. Auto-disposed
// providers are dropped (on the next turn of the event loop) once nothing
// listens to them, watches them or keeps them alive.
class ProviderContainer {
 public:
  explicit ProviderContainer(std::vector<Override> overrides = {}, Clock* clock = nullptr);
  ~ProviderContainer();
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;

  template <class P>
  typename P::State read(const P& provider) {
    return element(provider).readState();
  }

  template <class P>
  [[nodiscard]] Subscription listen(const P& provider, typename Element<typename P::State>::Listener fn,
                                    bool fireImmediately = false) {
    auto& el = element(provider);
    el.ensureFresh();
    auto sub = el.addListener(fn);
    if (const auto& state = el.peekState(); fireImmediately && state) fn(nullptr, *state);
    return sub;
  }

  // Keeps a provider alive (and built) for as long as the handle lives,
  // without reacting to its changes.
  template <class P>
  [[nodiscard]] Subscription hold(const P& provider) {
    return listen(provider, [](const typename P::State*, const typename P::State&) {});
  }

  template <class P>
  auto notifier(const P& provider) {
    auto& el = element(provider);
    el.ensureFresh();
    return el.notifier();
  }

  template <class P>
  Task<typename P::Value> future(const P& provider);

  void invalidate(const ProviderBase& provider);
  bool exists(const ProviderBase& provider) const { return elements_.contains(&provider); }
  Clock& clock() const { return *clock_; }
  // Drops every element, newest first.
  void dispose();

 private:
  friend class Ref;
  friend class ElementBase;

  template <class P>
  typename P::ElementType& element(const P& provider) {
    return static_cast<typename P::ElementType&>(elementBase(provider));
  }
  ElementBase& elementBase(const ProviderBase& provider);
  void scheduleDisposalCheck(const ProviderBase& provider);
  void runDisposalChecks();

  std::map<const ProviderBase*, std::any> overrides_;
  std::unordered_map<const ProviderBase*, std::unique_ptr<ElementBase>> elements_;
  std::vector<const ProviderBase*> order_;
  std::set<const ProviderBase*> pending_;
  bool checkPosted_ = false;
  std::unique_ptr<QObject> context_;
  Clock* clock_;
};

namespace detail {
// Suspends until an asynchronous element settles or is disposed.
struct SettleAwaiter {
  ElementBase* element;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { element->addWaiter(h); }
  void await_resume() const noexcept {}
};
}  // namespace detail

template <class P>
Task<typename P::Value> ProviderContainer::future(const P& provider) {
  auto& el = element(provider);
  std::weak_ptr<void> alive = el.aliveToken();
  el.hold();
  struct Release {
    ElementBase* el;
    std::weak_ptr<void> alive;
    ~Release() {
      if (!alive.expired()) el->release();
    }
  } release{&el, alive};
  for (;;) {
    if (alive.expired())
      throw Error(QStringLiteral("provider %1 was disposed").arg(QString::fromUtf8(provider.name())));
    const auto& state = el.readState();
    if (!state.isLoading()) {
      if (state.hasError()) std::rethrow_exception(state.error());
      co_return *state.valueOrNull();
    }
    co_await detail::SettleAwaiter{&el};
  }
}

}  // namespace rt
