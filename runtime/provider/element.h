#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "runtime/subscription.h"

namespace rt {

class ProviderContainer;
class ProviderBase;
class Ref;

// The live state of one provider inside one container: its value, what it
// watches, who watches it, its listeners and its life-cycle callbacks.
class ElementBase {
 public:
  ElementBase(ProviderContainer& container, const ProviderBase& provider);
  virtual ~ElementBase();
  ElementBase(const ElementBase&) = delete;
  ElementBase& operator=(const ElementBase&) = delete;

  ProviderContainer& container() const { return container_; }
  const ProviderBase& provider() const { return provider_; }
  Ref& ref() { return *ref_; }
  // Shared so that a build coroutine can outlive the element safely.
  std::shared_ptr<Ref> sharedRef() const { return ref_; }

  // Builds on first use and again when marked dirty.
  void ensureFresh();
  // Something this element watched changed (or invalidateSelf): rebuild now
  // when someone uses the value, else on the next read.
  void invalidate();
  void dispose();

  bool isDisposed() const { return disposed_; }
  bool isUnused() const;
  std::weak_ptr<void> aliveToken() const { return alive_; }
  std::uint64_t generation() const { return generation_; }

  // Relations (used by Ref and the container).
  void addDependency(ElementBase& dependency);
  std::size_t listenerCount() const { return listenerCount_; }
  bool hasDependents() const { return !dependents_.empty(); }
  void listenerAdded();
  void listenerRemoved();

  // Life-cycle callbacks of the current build.
  void onDispose(std::function<void()> fn) { onDispose_.push_back(std::move(fn)); }
  void onCancel(std::function<void()> fn) { onCancel_.push_back(std::move(fn)); }
  void onResume(std::function<void()> fn) { onResume_.push_back(std::move(fn)); }
  void addRefSubscription(Subscription s) { refSubscriptions_.push_back(std::move(s)); }
  void keepAliveAdded() { ++keepAlive_; }
  void keepAliveRemoved();
  // Holds that outlive rebuilds (a coroutine awaiting the element's value).
  void hold() { ++holds_; }
  void release();

  // Coroutines waiting for an asynchronous element to settle; they are woken
  // whenever the state is set (or the element goes away) and check it again.
  void addWaiter(std::coroutine_handle<> h) { waiters_.push_back(h); }

 protected:
  // Computes the state; called by ensureFresh/invalidate.
  virtual void build() = 0;
  // Dependents and listeners are told that the state changed.
  void notifyDependents();
  virtual void detachState() {}
  // The build gave its state (or its error): from here on reading the
  // element is no cycle any more.
  void stateProduced() { computing_ = false; }
  // Every change of the state ends here.
  void stateSettled() { resumeWaiters(); }

 private:
  void rebuild();
  void resumeWaiters();
  [[noreturn]] void throwCycle() const;

 protected:
  // A build that set neither a state nor an error.
  [[noreturn]] void throwNoState() const;

 private:
  void runDisposeCallbacks();
  void usageChanged(std::size_t before);
  std::size_t usage() const { return listenerCount_ + dependents_.size(); }

  ProviderContainer& container_;
  const ProviderBase& provider_;
  std::shared_ptr<Ref> ref_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::set<ElementBase*> dependencies_;
  std::set<ElementBase*> dependents_;
  std::size_t listenerCount_ = 0;
  int keepAlive_ = 0;
  int holds_ = 0;
  std::vector<std::function<void()>> onDispose_, onCancel_, onResume_;
  std::vector<Subscription> refSubscriptions_;
  std::vector<std::coroutine_handle<>> waiters_;
  std::uint64_t generation_ = 0;
  bool built_ = false;
  bool dirty_ = false;
  bool building_ = false;
  // True while build() runs and has not produced a state yet.
  bool computing_ = false;
  bool disposed_ = false;
};

// An element whose state has type S. Listeners get the previous state (none
// on the first) and the new one.
template <class S>
class Element : public ElementBase {
 public:
  using Listener = std::function<void(const S* previous, const S& next)>;
  using ElementBase::ElementBase;

  const S& readState() {
    ensureFresh();
    if (error_) std::rethrow_exception(error_);
    if (!state_) throwNoState();
    return *state_;
  }
  const std::optional<S>& peekState() const { return state_; }

  void setState(S next) {
    stateProduced();
    if constexpr (std::equality_comparable<S>) {
      if (state_ && !error_ && *state_ == next) {
        stateSettled();
        return;
      }
    }
    // The first state of a build that never had one is no change.
    const bool established = state_.has_value() || error_ != nullptr;
    error_ = nullptr;
    std::optional<S> previous = std::exchange(state_, std::move(next));
    if (established) notify(previous ? &*previous : nullptr);
    stateSettled();
  }
  // A build that threw: reading rethrows, dependents rebuild.
  void setBuildError(std::exception_ptr e) {
    stateProduced();
    error_ = std::move(e);
    notifyDependents();
    stateSettled();
  }

  Subscription addListener(Listener fn) {
    const auto id = nextListener_++;
    listeners_.emplace(id, std::move(fn));
    listenerAdded();
    std::weak_ptr<void> alive = aliveToken();
    return Subscription([this, alive, id] {
      if (alive.expired()) return;
      if (listeners_.erase(id)) listenerRemoved();
    });
  }

 private:
  void notify(const S* previous) {
    notifyDependents();
    std::vector<std::uint64_t> ids;
    ids.reserve(listeners_.size());
    for (auto& [id, _] : listeners_) ids.push_back(id);
    std::weak_ptr<void> alive = aliveToken();
    for (auto id : ids) {
      if (alive.expired()) return;
      auto it = listeners_.find(id);
      if (it == listeners_.end() || !state_) continue;
      auto fn = it->second;
      fn(previous, *state_);
    }
  }

  std::optional<S> state_;
  std::exception_ptr error_;
  std::map<std::uint64_t, Listener> listeners_;
  std::uint64_t nextListener_ = 1;
};

}  // namespace rt
