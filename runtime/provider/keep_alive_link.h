#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace rt {

class ElementBase;

// Keeps an auto-disposed element alive until closed or dropped. A link from
// an earlier build of the element has no effect any more.
class KeepAliveLink {
 public:
  KeepAliveLink() = default;
  KeepAliveLink(ElementBase* element, std::weak_ptr<void> alive, std::uint64_t generation)
      : element_(element), alive_(std::move(alive)), generation_(generation) {}
  KeepAliveLink(const KeepAliveLink&) = delete;
  KeepAliveLink& operator=(const KeepAliveLink&) = delete;
  KeepAliveLink(KeepAliveLink&& o) noexcept
      : element_(std::exchange(o.element_, nullptr)), alive_(std::move(o.alive_)), generation_(o.generation_) {}
  KeepAliveLink& operator=(KeepAliveLink&& o) noexcept {
    if (this != &o) {
      close();
      element_ = std::exchange(o.element_, nullptr);
      alive_ = std::move(o.alive_);
      generation_ = o.generation_;
    }
    return *this;
  }
  ~KeepAliveLink() { close(); }

  void close();

 private:
  ElementBase* element_ = nullptr;
  std::weak_ptr<void> alive_;
  std::uint64_t generation_ = 0;
};

}  // namespace rt
