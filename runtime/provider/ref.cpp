/*
 * Holds the parts of Ref that need the full container type, and the closing of keep-alive links.
 */
#include "runtime/provider/ref.h"

#include <QMetaObject>
#include <QTimer>

#include "runtime/provider/provider_container.h"

namespace rt {

KeepAliveLink Ref::keepAlive() {
  auto& el = self();
  el.keepAliveAdded();
  return KeepAliveLink(&el, alive_, el.generation());
}

void Ref::invalidateSelf() {
  auto* el = &self();
  std::weak_ptr<void> alive = alive_;
  // Deferred, so that a build may invalidate itself without recursing.
  QTimer::singleShot(0, [el, alive] {
    if (!alive.expired()) el->invalidate();
  });
}

void Ref::invalidate(const ProviderBase& provider) { container().invalidate(provider); }

Clock& Ref::clock() { return container().clock(); }

ProviderContainer& Ref::container() { return self().container(); }

void KeepAliveLink::close() {
  if (!element_) return;
  // Cleared first, so a second close() does nothing. A link made at generation 2 leaves the count
  // alone once the element is at 3.
  auto* el = std::exchange(element_, nullptr);
  if (!alive_.expired() && el->generation() == generation_) el->keepAliveRemoved();
}

}  // namespace rt
