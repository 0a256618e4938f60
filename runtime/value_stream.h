#pragma once

#include <cstdint>
#include <deque>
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

  // Each event goes to every listener before the next one starts: events
  // added by a listener while one is delivered follow it, in order.
  void add(T value) { post(Event{std::move(value)}); }
  void addError(std::exception_ptr error) { post(Event{error}); }
  void close() {
    if (s_->closed) return;
    s_->closed = true;
    s_->queue.push_back({Done{}, 0});
    drain();
  }

  bool isClosed() const { return s_->closed; }
  bool hasValue() const { return s_->latest && std::holds_alternative<T>(*s_->latest); }
  std::optional<T> latest() const {
    if (hasValue()) return std::get<T>(*s_->latest);
    return std::nullopt;
  }
  std::size_t listenerCount() const { return s_->listeners.size(); }

  // Called when the listener count goes from 0 to 1 and from 1 to 0.
  void setHooks(const std::function<void()>& onFirstListener, const std::function<void()>& onLastListener) {
    s_->onFirst = onFirstListener;
    s_->onLast = onLastListener;
  }

  [[nodiscard]] Subscription listen(ValueFn onValue, ErrorFn onError = {}, DoneFn onDone = {}) {
    if (s_->closed) {
      if (onDone) onDone();
      return {};
    }
    const auto id = s_->nextId++;
    // A joining listener counts for the hooks but gets no events until its
    // replay, so a seed that the first-listener hook adds arrives only once.
    s_->listeners.emplace(id, Listener{std::move(onValue), std::move(onError), std::move(onDone), kJoining});
    if (s_->listeners.size() == 1 && s_->onFirst) s_->onFirst();
    // Replay after the first-listener hook, which may itself add the seed;
    // the listener has then seen everything up to the latest event.
    if (auto it = s_->listeners.find(id); it != s_->listeners.end()) {
      it->second.seen = s_->latestSeq;
      if (const auto& latest = s_->latest) {
        // Copies: the listener may add to the stream while it runs.
        auto event = *latest;
        auto l = it->second;
        deliver(l, event);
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
  struct Done {};
  using Item = std::variant<T, std::exception_ptr, Done>;
  static constexpr std::uint64_t kJoining = UINT64_MAX;
  struct Listener {
    ValueFn onValue;
    ErrorFn onError;
    DoneFn onDone;
    // Sequence number of the last event it got (kJoining: none yet).
    std::uint64_t seen = 0;
  };
  struct Queued {
    Item item;
    std::uint64_t seq;
  };
  struct State {
    std::map<std::uint64_t, Listener> listeners;
    std::optional<Event> latest;
    std::uint64_t latestSeq = 0;
    std::deque<Queued> queue;
    bool dispatching = false;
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
  static void deliver(Listener& l, const Event& e) {
    if (std::holds_alternative<T>(e)) {
      if (l.onValue) l.onValue(std::get<T>(e));
    } else if (l.onError) {
      l.onError(std::get<std::exception_ptr>(e));
    }
  }

  void post(Event e) {
    if (s_->closed) {
      s_->latest = std::move(e);  // nobody left to tell
      return;
    }
    const auto seq = ++s_->latestSeq;
    s_->latest = e;
    s_->queue.push_back({std::visit([](auto& v) -> Item { return v; }, e), seq});
    drain();
  }

  // Delivers the queued events one at a time; only the outermost call runs
  // the loop, nested ones just queue.
  void drain() {
    auto keep = s_;
    if (keep->dispatching) return;
    keep->dispatching = true;
    struct Reset {
      State& s;
      ~Reset() { s.dispatching = false; }
    } reset{*keep};
    while (!keep->queue.empty()) {
      Queued q = std::move(keep->queue.front());
      keep->queue.pop_front();
      std::vector<std::uint64_t> ids;
      ids.reserve(keep->listeners.size());
      for (auto& [id, _] : keep->listeners) ids.push_back(id);
      for (auto id : ids) {
        auto it = keep->listeners.find(id);
        if (it == keep->listeners.end()) continue;
        if (std::holds_alternative<Done>(q.item)) {
          auto listener = it->second;
          if (listener.onDone) listener.onDone();
          continue;
        }
        // Joining, or already replayed this event (or a later one).
        if (it->second.seen == kJoining || it->second.seen >= q.seq) continue;
        it->second.seen = q.seq;
        auto listener = it->second;  // a listener may cancel itself while running
        if (auto* v = std::get_if<T>(&q.item)) {
          if (listener.onValue) listener.onValue(*v);
        } else if (listener.onError) {
          listener.onError(std::get<std::exception_ptr>(q.item));
        }
      }
      if (std::holds_alternative<Done>(q.item)) keep->listeners.clear();
    }
  }

  std::shared_ptr<State> s_;
};

}  // namespace rt
