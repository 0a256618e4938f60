/*
 * Turns builders and notifiers into the state of elements. A build() override runs the stored
 * callable or the notifier's own build() and hands the outcome to setState(). Asynchronous
 * elements show loading, with the value they last held, until a detached task or a stream
 * subscription brings the next state. Such late results reach the element through a raw pointer,
 * so the alive token is tested before that pointer is used. Notifier hosts also point the notifier
 * at the element before each build.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "runtime/async_value.h"
#include "runtime/provider/element.h"
#include "runtime/provider/notifiers.h"
#include "runtime/provider/ref.h"
#include "runtime/task.h"
#include "runtime/value_stream.h"

namespace rt::detail {

template <class T>
class ValueElement : public Element<T> {
 public:
  using Builder = std::function<T(Ref&)>;
  ValueElement(ProviderContainer& c, const ProviderBase& p, Builder b) : Element<T>(c, p), builder_(std::move(b)) {}

 protected:
  void build() override {
    try {
      this->setState(builder_(this->ref()));
    } catch (...) {
      this->setBuildError(std::current_exception());
    }
  }

 private:
  Builder builder_;
};

// The value an asynchronous element holds now (kept while it loads again).
template <class T>
std::optional<T> previousValue(const Element<AsyncValue<T>>& el) {
  // peekState() reads without building, which matters because this is called from inside build().
  // The result is a copy, so it outlives the state that the caller is about to replace.
  const auto& state = el.peekState();
  if (state && state->valueOrNull()) return *state->valueOrNull();
  return std::nullopt;
}

// Runs a build task and settles the element with its outcome, unless the
// element was rebuilt or disposed meanwhile. `keep` holds what the task's
// frame refers to (the ref, the notifier).
template <class T>
Task<void> settle(Element<AsyncValue<T>>* el, std::weak_ptr<void> alive, std::uint64_t generation,
                  std::shared_ptr<void> keep, Task<T> task) {
  // The outcome is carried out of the try block before it is applied, so an exception from
  // setState() is not mistaken for a failure of the task.
  std::optional<T> value;
  std::exception_ptr error;
  try {
    value.emplace(co_await std::move(task));
  } catch (...) {
    error = std::current_exception();
  }
  (void)keep;
  // The token must be tested first, since generation() reads the element itself. If a task started
  // at generation 3 ends when the element is at 4, its result is dropped and the newer build
  // decides the state.
  if (alive.expired() || el->generation() != generation) co_return;
  if (error || !value) {
    el->setState(AsyncValue<T>::error(error, previousValue(*el)));
    co_return;
  }
  el->setState(AsyncValue<T>::data(std::move(*value)));
}

template <class T>
class FutureElement : public Element<AsyncValue<T>> {
 public:
  using Builder = std::function<Task<T>(Ref&)>;
  FutureElement(ProviderContainer& c, const ProviderBase& p, Builder b)
      : Element<AsyncValue<T>>(c, p), builder_(std::move(b)) {}

 protected:
  void build() override {
    // Set before the builder runs, so a task that finishes at once replaces loading instead of
    // being overwritten by it.
    this->setState(AsyncValue<T>::loading(previousValue(*this)));
    try {
      Task<T> task = builder_(this->ref());
      fireAndForget(settle<T>(this, this->aliveToken(), this->generation(), this->sharedRef(), std::move(task)));
    } catch (...) {
      // Reached when the builder throws before it returns a task; a failure inside the task
      // arrives through settle().
      this->setState(AsyncValue<T>::error(std::current_exception(), previousValue(*this)));
    }
  }

 private:
  Builder builder_;
};

template <class T>
void subscribeStream(Element<AsyncValue<T>>* el, ValueStream<T> stream) {
  el->setState(AsyncValue<T>::loading(previousValue(*el)));
  std::weak_ptr<void> alive = el->aliveToken();
  // The element owns the subscription as it does those of Ref::listen(), which end on rebuild or
  // disposal, so no generation is compared here.
  el->addRefSubscription(stream.listen(
      [el, alive](const T& v) {
        if (alive.expired()) return;
        el->setState(AsyncValue<T>::data(v));
      },
      [el, alive](std::exception_ptr e) {
        if (alive.expired()) return;
        // An error does not end the subscription here: the last value stays beside the error, and
        // a later event puts data back.
        el->setState(AsyncValue<T>::error(e, previousValue(*el)));
      }));
}

template <class T>
class StreamElement : public Element<AsyncValue<T>> {
 public:
  using Builder = std::function<ValueStream<T>(Ref&)>;
  StreamElement(ProviderContainer& c, const ProviderBase& p, Builder b)
      : Element<AsyncValue<T>>(c, p), builder_(std::move(b)) {}

 protected:
  void build() override {
    try {
      // The builder is called before subscribeStream() is entered, so if it throws, the state goes
      // to error without passing through loading.
      subscribeStream<T>(this, builder_(this->ref()));
    } catch (...) {
      this->setState(AsyncValue<T>::error(std::current_exception(), previousValue(*this)));
    }
  }

 private:
  Builder builder_;
};

// Holds one notifier for the element's life; each build attaches it to the
// element again.
template <class N, class S>
class NotifierHost : public Element<S> {
 public:
  using Factory = std::function<std::shared_ptr<N>()>;
  NotifierHost(ProviderContainer& c, const ProviderBase& p, Factory f) : Element<S>(c, p), factory_(std::move(f)) {}
  std::shared_ptr<N> notifier() { return notifier_; }

 protected:
  N& attach() {
    // The factory runs on the first build only, so the notifier's own fields survive rebuilds.
    if (!notifier_) notifier_ = factory_();
    notifier_->ref_ = this->sharedRef();
    notifier_->element_ = this;
    return *notifier_;
  }
  void detachState() override {
    // Others may still share the notifier after this; with a null pointer its element() throws
    // instead of reaching a stale element.
    if (notifier_) notifier_->element_ = nullptr;
  }
  std::shared_ptr<N> notifier_;

 private:
  Factory factory_;
};

template <class N>
class NotifierElement : public NotifierHost<N, typename N::State> {
 public:
  using NotifierHost<N, typename N::State>::NotifierHost;

 protected:
  void build() override {
    auto& n = this->attach();
    try {
      this->setState(n.build());
    } catch (...) {
      this->setBuildError(std::current_exception());
    }
  }
};

template <class N>
class AsyncNotifierElement : public NotifierHost<N, AsyncValue<typename N::Value>> {
 public:
  using T = typename N::Value;
  using NotifierHost<N, AsyncValue<T>>::NotifierHost;

 protected:
  void build() override {
    this->attach();
    this->setState(AsyncValue<T>::loading(previousValue(*this)));
    auto n = this->notifier_;
    fireAndForget(settle<T>(this, this->aliveToken(), this->generation(), n, runBuild(n, this->sharedRef())));
  }

 private:
  // Both pointers are taken by value, so the coroutine's frame owns the notifier and its ref until
  // build() ends, even if the element goes first. An exception thrown by n->build() ends up in
  // this task too, and settle() turns it into an error state.
  static Task<T> runBuild(std::shared_ptr<N> n, std::shared_ptr<Ref> keepRef) {
    (void)keepRef;
    co_return co_await n->build();
  }
};

template <class N>
class StreamNotifierElement : public NotifierHost<N, AsyncValue<typename N::Value>> {
 public:
  using T = typename N::Value;
  using NotifierHost<N, AsyncValue<T>>::NotifierHost;

 protected:
  void build() override {
    auto& n = this->attach();
    try {
      subscribeStream<T>(this, n.build());
    } catch (...) {
      this->setState(AsyncValue<T>::error(std::current_exception(), previousValue(*this)));
    }
  }
};

}  // namespace rt::detail
