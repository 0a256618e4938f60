#pragma once

#include <any>
#include <functional>
#include <map>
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

// A value computed from other providers. When the value is an AsyncValue<U>
// (a state derived from asynchronous providers), future() awaits it too.
template <class T>
class Provider : public ProviderBase {
 public:
  using State = T;
  using Value = typename detail::AsyncValueOf<T>::type;
  using ElementType = detail::ValueElement<T>;
  using Builder = typename ElementType::Builder;

  Provider(const char* name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
      : ProviderBase(name, lifetime), builder_(std::move(builder)) {}

  Override overrideWith(Builder builder) const { return {this, std::any(std::move(builder))}; }
  Override overrideWithValue(T value) const {
    return overrideWith([value](Ref&) { return value; });
  }
  std::unique_ptr<ElementBase> createElement(ProviderContainer& c, const std::any* r) const override {
    return std::make_unique<ElementType>(c, *this, r ? std::any_cast<Builder>(*r) : builder_);
  }

 private:
  Builder builder_;
};

// The outcome of a task, as loading, data or error.
template <class T>
class FutureProvider : public ProviderBase {
 public:
  using Value = T;
  using State = AsyncValue<T>;
  using ElementType = detail::FutureElement<T>;
  using Builder = typename ElementType::Builder;

  FutureProvider(const char* name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
      : ProviderBase(name, lifetime), builder_(std::move(builder)) {}

  Override overrideWith(Builder builder) const { return {this, std::any(std::move(builder))}; }
  Override overrideWithValue(T value) const {
    return overrideWith([value](Ref&) -> Task<T> { co_return value; });
  }
  std::unique_ptr<ElementBase> createElement(ProviderContainer& c, const std::any* r) const override {
    return std::make_unique<ElementType>(c, *this, r ? std::any_cast<Builder>(*r) : builder_);
  }

 private:
  Builder builder_;
};

// The latest event of a stream, as loading, data or error.
template <class T>
class StreamProvider : public ProviderBase {
 public:
  using Value = T;
  using State = AsyncValue<T>;
  using ElementType = detail::StreamElement<T>;
  using Builder = typename ElementType::Builder;

  StreamProvider(const char* name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
      : ProviderBase(name, lifetime), builder_(std::move(builder)) {}

  Override overrideWith(Builder builder) const { return {this, std::any(std::move(builder))}; }
  std::unique_ptr<ElementBase> createElement(ProviderContainer& c, const std::any* r) const override {
    return std::make_unique<ElementType>(c, *this, r ? std::any_cast<Builder>(*r) : builder_);
  }

 private:
  Builder builder_;
};

namespace detail {
template <class N, template <class> class E>
class NotifierProviderOf : public ProviderBase {
 public:
  using NotifierType = N;
  using ElementType = E<N>;
  using Factory = typename ElementType::Factory;

  explicit NotifierProviderOf(const char* name, Lifetime lifetime = Lifetime::KeepAlive,
                              Factory factory = [] { return std::make_shared<N>(); })
      : ProviderBase(name, lifetime), factory_(std::move(factory)) {}

  // The replacement notifier may be any subclass of N.
  Override overrideWith(Factory factory) const { return {this, std::any(std::move(factory))}; }
  std::unique_ptr<ElementBase> createElement(ProviderContainer& c, const std::any* r) const override {
    return std::make_unique<ElementType>(c, *this, r ? std::any_cast<Factory>(*r) : factory_);
  }

 private:
  Factory factory_;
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

// One provider per argument, created on first use and kept for the process
// (providers are identified by address).
template <class Arg, class P>
class Family {
 public:
  using Make = std::function<std::unique_ptr<P>(const Arg&)>;
  explicit Family(Make make) : make_(std::move(make)) {}
  const P& operator()(const Arg& arg) const {
    auto it = cache_.find(arg);
    if (it == cache_.end()) it = cache_.emplace(arg, make_(arg)).first;
    return *it->second;
  }

 private:
  Make make_;
  mutable std::map<Arg, std::unique_ptr<P>> cache_;
};

}  // namespace rt
