#pragma once

#include <QPointer>
#include <cstdint>

namespace app {

// What a page's coroutine holds instead of `this`: after every co_await it
// asks alive() and returns at once when the page is gone.
//
//   rt::Task<void> LoginViewModel::submit() {
//     PageGuard guard(this);
//     auto answer = co_await auth.login(...);
//     if (!guard) co_return;  // the page was closed meanwhile
//     guard->setBusy(false);
//   }
template <class T>
class PageGuard {
 public:
  explicit PageGuard(T* page) : page_(page) {}
  bool alive() const { return !page_.isNull(); }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return page_.data(); }
  T* get() const { return page_.data(); }

 private:
  QPointer<T> page_;
};

// For work where only the latest request counts (a search field, a reload):
// take a ticket before the co_await and drop the answer when a newer ticket
// was taken meanwhile.
class RequestGeneration {
 public:
  std::uint64_t next() { return ++current_; }
  bool isCurrent(std::uint64_t ticket) const { return ticket == current_; }
  // Makes every ticket taken so far stale (the page leaves, the input resets).
  void invalidate() { ++current_; }

 private:
  std::uint64_t current_ = 0;
};

}  // namespace app
