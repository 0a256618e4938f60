#pragma once

#include <any>
#include <functional>
#include <memory>

#include "runtime/provider/elements.h"
#include "runtime/provider/provider_base.h"

namespace rt {

namespace detail {
template <class T>
struct AsyncValueOf {
  using type = void;
};
template <class T>
struct AsyncValueOf<AsyncValue<T>> {
  using type = T;
};
}  // namespace detail

namespace detail {
// A provider whose element is made from one callable (a builder or a notifier
// factory) that an override can replace.
template <class E, class Make>
class ReplaceableProvider : public ProviderBase {
 public:
  using ElementType = E;

  ReplaceableProvider(const char* name, Lifetime lifetime, Make make)
      : ProviderBase(name, lifetime), make_(std::move(make)) {}

  Override overrideWith(Make make) const { return {this, std::any(std::move(make))}; }
  std::unique_ptr<ElementBase> createElement(ProviderContainer& c, const std::any* r) const override {
    return std::make_unique<E>(c, *this, r ? std::any_cast<Make>(*r) : make_);
  }

 private:
  Make make_;
};
}  // namespace detail

// A value computed from other providers. When the value is an AsyncValue<U>
// (a state derived from asynchronous providers), future() awaits it too.
template <class T>
class Provider
    : public detail::ReplaceableProvider<detail::ValueElement<T>, typename detail::ValueElement<T>::Builder> {
 public:
  using State = T;
  using Value = typename detail::AsyncValueOf<T>::type;
  using Builder = typename detail::ValueElement<T>::Builder;

  Provider(const char* name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
      : Provider::ReplaceableProvider(name, lifetime, std::move(builder)) {}

  Override overrideWithValue(T value) const {
    return this->overrideWith([value](Ref&) { return value; });
  }
};

// The outcome of a task, as loading, data or error.
template <class T>
class FutureProvider
    : public detail::ReplaceableProvider<detail::FutureElement<T>, typename detail::FutureElement<T>::Builder> {
 public:
  using Value = T;
  using State = AsyncValue<T>;
  using Builder = typename detail::FutureElement<T>::Builder;

  FutureProvider(const char* name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
      : FutureProvider::ReplaceableProvider(name, lifetime, std::move(builder)) {}

  Override overrideWithValue(T value) const {
    return this->overrideWith([value](Ref&) -> Task<T> { co_return value; });
  }
};

// The latest event of a stream, as loading, data or error.
template <class T>
class StreamProvider
    : public detail::ReplaceableProvider<detail::StreamElement<T>, typename detail::StreamElement<T>::Builder> {
 public:
  using Value = T;
  using State = AsyncValue<T>;
  using Builder = typename detail::StreamElement<T>::Builder;

  StreamProvider(const char* name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
      : StreamProvider::ReplaceableProvider(name, lifetime, std::move(builder)) {}
};

namespace detail {
template <class N, template <class> class E>
class NotifierProviderOf : public ReplaceableProvider<E<N>, typename E<N>::Factory> {
 public:
  using NotifierType = N;
  using Factory = typename E<N>::Factory;

  // The replacement notifier of an override may be any subclass of N.
  explicit NotifierProviderOf(
      const char* name, Lifetime lifetime = Lifetime::KeepAlive, Factory factory = [] { return std::make_shared<N>(); })
      : NotifierProviderOf::ReplaceableProvider(name, lifetime, std::move(factory)) {}
};
}  // namespace detail

template <class N>
class NotifierProvider : public detail::NotifierProviderOf<N, detail::NotifierElement> {
 public:
  using State = typename N::State;
  using detail::NotifierProviderOf<N, detail::NotifierElement>::NotifierProviderOf;
};

template <class N>
class AsyncNotifierProvider : public detail::NotifierProviderOf<N, detail::AsyncNotifierElement> {
 public:
  using Value = typename N::Value;
  using State = AsyncValue<Value>;
  using detail::NotifierProviderOf<N, detail::AsyncNotifierElement>::NotifierProviderOf;
};

template <class N>
class StreamNotifierProvider : public detail::NotifierProviderOf<N, detail::StreamNotifierElement> {
 public:
  using Value = typename N::Value;
  using State = AsyncValue<Value>;
  using detail::NotifierProviderOf<N, detail::StreamNotifierElement>::NotifierProviderOf;
};

}  // namespace rt
