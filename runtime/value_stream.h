#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "runtime/subscription.h"

namespace rt {

// A replaying multicast stream: new listeners first get the latest event
// (a value or an error), then every later one. Errors do not end the stream;
// close() does. Copies share one stream. Single-threaded (UI loop).
template <class T>
class ValueStream {
 public:
  using ValueFn = std::function<void(const T&)>;
  using ErrorFn = std::function<void(std::exception_ptr)>;
  using DoneFn = std::function<void()>;

  ValueStream() : s_(std::make_shared<State>()) {}
  static ValueStream seeded(T value) {
    ValueStream s;
    s.add(std::move(value));
    return s;
  }

  void add(T value) {
    s_->latest = Event{std::move(value)};
    dispatch([this](Listener& l) {
      if (l.onValue) l.onValue(std::get<T>(*s_->latest));
    });
  }
  void addError(std::exception_ptr error) {
    s_->latest = Event{error};
    dispatch([error](Listener& l) {
      if (l.onError) l.onError(error);
    });
  }
  void close() {
    if (s_->closed) return;
    s_->closed = true;
    dispatch([](Listener& l) {
      if (l.onDone) l.onDone();
    });
    s_->listeners.clear();
  }

  bool isClosed() const { return s_->closed; }
  bool hasValue() const { return s_->latest && std::holds_alternative<T>(*s_->latest); }
  std::optional<T> latest() const {
    if (hasValue()) return std::get<T>(*s_->latest);
    return std::nullopt;
  }
  std::size_t listenerCount() const { return s_->listeners.size(); }

  // Called when the listener count goes from 0 to 1 and from 1 to 0.
  void setHooks(std::function<void()> onFirstListener, std::function<void()> onLastListener) {
    s_->onFirst = std::move(onFirstListener);
    s_->onLast = std::move(onLastListener);
  }

  [[nodiscard]] Subscription listen(ValueFn onValue, ErrorFn onError = {}, DoneFn onDone = {}) {
    if (s_->closed) {
      if (onDone) onDone();
      return {};
    }
    const auto id = s_->nextId++;
    // A joining listener counts for the hooks but gets no events until its
    // replay, so a seed that the first-listener hook adds arrives only once.
    s_->listeners.emplace(id, Listener{std::move(onValue), std::move(onError), std::move(onDone), true});
    if (s_->listeners.size() == 1 && s_->onFirst) s_->onFirst();
    if (s_->listeners.contains(id)) s_->listeners.at(id).joining = false;
    // Replay after the first-listener hook, which may itself add the seed.
    if (s_->latest && s_->listeners.contains(id)) {
      auto latest = *s_->latest;
      auto& l = s_->listeners.at(id);
      if (std::holds_alternative<T>(latest)) {
        if (l.onValue) l.onValue(std::get<T>(latest));
      } else if (l.onError) {
        l.onError(std::get<std::exception_ptr>(latest));
      }
    }
    // The handle keeps the stream alive: a provider keeps only the
    // subscription, and a mapped stream must go on delivering to it.
    return Subscription([s = s_, id] {
      if (!s->listeners.erase(id)) return;
      if (s->listeners.empty() && s->onLast) s->onLast();
    });
  }

  // Same stream of values, each mapped; the mapped stream subscribes to this
  // one while it has listeners.
  template <class F>
  auto map(F f) const -> ValueStream<std::invoke_result_t<F, const T&>> {
    using U = std::invoke_result_t<F, const T&>;
    ValueStream<U> out;
    auto src = *this;
    auto sub = std::make_shared<Subscription>();
    std::weak_ptr<typename ValueStream<U>::State> weakOut = out.s_;
    out.setHooks(
        [src, sub, weakOut, f]() mutable {
          *sub = src.listen(
              [weakOut, f](const T& v) {
                if (auto o = weakOut.lock()) ValueStream<U>(o).add(f(v));
              },
              [weakOut](std::exception_ptr e) {
                if (auto o = weakOut.lock()) ValueStream<U>(o).addError(e);
              },
              [weakOut] {
                if (auto o = weakOut.lock()) ValueStream<U>(o).close();
              });
        },
        [sub] { sub->cancel(); });
    return out;
  }

 private:
  template <class>
  friend class ValueStream;
  using Event = std::variant<T, std::exception_ptr>;
  struct Listener {
    ValueFn onValue;
    ErrorFn onError;
    DoneFn onDone;
    bool joining = false;
  };
  struct State {
    std::map<std::uint64_t, Listener> listeners;
    std::optional<Event> latest;
    std::uint64_t nextId = 1;
    bool closed = false;
    std::function<void()> onFirst;
    std::function<void()> onLast;
  };
  explicit ValueStream(std::shared_ptr<State> s) : s_(std::move(s)) {}

 public:
  // A handle that does not keep the stream alive, for hooks that refer to
  // their own stream (a strong copy there would never be freed).
  class Weak {
   public:
    std::optional<ValueStream> lock() const {
      if (auto s = s_.lock()) return ValueStream(std::move(s));
      return std::nullopt;
    }

   private:
    friend class ValueStream;
    explicit Weak(std::weak_ptr<State> s) : s_(std::move(s)) {}
    std::weak_ptr<State> s_;
  };
  Weak weak() const { return Weak(s_); }

 private:

  template <class Fn>
  void dispatch(Fn fn) {
    auto keep = s_;
    std::vector<std::uint64_t> ids;
    ids.reserve(keep->listeners.size());
    for (auto& [id, _] : keep->listeners) ids.push_back(id);
    for (auto id : ids) {
      auto it = keep->listeners.find(id);
      if (it == keep->listeners.end()) continue;
      if (it->second.joining) continue;
      auto listener = it->second;  // a listener may cancel itself while running
      fn(listener);
    }
  }

  std::shared_ptr<State> s_;
};

}  // namespace rt
