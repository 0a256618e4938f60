#pragma once

#include <memory>

#include "runtime/async_value.h"
#include "runtime/error_text.h"
#include "runtime/provider/element.h"
#include "runtime/provider/ref.h"
#include "runtime/task.h"
#include "runtime/value_stream.h"

namespace rt {

namespace detail {
template <class N, class S>
class NotifierHost;
}  // namespace detail

// Common part of notifiers: the ref of their element. A coroutine method
// should hold `self()` and check `mounted()` after each co_await.
class NotifierBase : public std::enable_shared_from_this<NotifierBase> {
 public:
  virtual ~NotifierBase() = default;
  bool mounted() const { return ref_ && ref_->mounted(); }

  template <class N>
  std::shared_ptr<N> self() {
    return std::static_pointer_cast<N>(shared_from_this());
  }

 protected:
  Ref& ref() const {
    if (!ref_) throw Error(QStringLiteral("notifier is not attached to a container"));
    return *ref_;
  }

 private:
  template <class, class>
  friend class detail::NotifierHost;
  std::shared_ptr<Ref> ref_;
};

// Holds plain state T; build() gives the first state (and the state after
// every rebuild).
template <class T>
class Notifier : public NotifierBase {
 public:
  using State = T;
  virtual T build() = 0;

  const T& state() const { return element().readState(); }
  void setState(T value) { element().setState(std::move(value)); }

 private:
  template <class, class>
  friend class detail::NotifierHost;
  Element<T>& element() const {
    if (!mounted() || !element_) throw Error(QStringLiteral("notifier used after dispose"));
    return *element_;
  }
  Element<T>* element_ = nullptr;
};

namespace detail {
// The state of asynchronous notifiers: loading, data or error.
template <class T>
class AsyncStateNotifier : public NotifierBase {
 public:
  using Value = T;
  using State = AsyncValue<T>;

  const AsyncValue<T>& state() const { return element().readState(); }
  // The state without building; null while the first build runs.
  const AsyncValue<T>* peekState() const {
    const auto& s = element().peekState();
    return s ? &*s : nullptr;
  }
  void setState(AsyncValue<T> value) { element().setState(std::move(value)); }

 private:
  template <class, class>
  friend class detail::NotifierHost;
  Element<AsyncValue<T>>& element() const {
    if (!mounted() || !element_) throw Error(QStringLiteral("notifier used after dispose"));
    return *element_;
  }
  Element<AsyncValue<T>>* element_ = nullptr;
};
}  // namespace detail

// Holds asynchronous state: build() gives the first value.
template <class T>
class AsyncNotifier : public detail::AsyncStateNotifier<T> {
 public:
  virtual Task<T> build() = 0;
};

// Holds the latest event of the stream that build() returns.
template <class T>
class StreamNotifier : public detail::AsyncStateNotifier<T> {
 public:
  virtual ValueStream<T> build() = 0;
};

}  // namespace rt
