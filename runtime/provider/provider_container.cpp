/*
 * Creates elements on first use, drops unused ones and tears down the rest. elements_ owns them,
 * order_ records their creation order, and pending_ gathers the providers to examine in one queued
 * call. An element leaves the map before its dispose() runs, so code called from there no longer
 * finds it.
 */
#include "runtime/provider/provider_container.h"

#include <QMetaObject>

namespace rt {

ProviderContainer::ProviderContainer(std::vector<Override> overrides, Clock* clock)
    : context_(std::make_unique<QObject>()), clock_(clock ? clock : &Clock::instance()) {
  // If a provider is overridden twice, the later entry wins.
  for (auto& o : overrides) overrides_[o.provider] = std::move(o.builder);
}

ProviderContainer::~ProviderContainer() { dispose(); }

ElementBase& ProviderContainer::elementBase(const ProviderBase& provider) {
  if (auto it = elements_.find(&provider); it != elements_.end()) return *it->second;
  auto ov = overrides_.find(&provider);
  auto element = provider.createElement(*this, ov == overrides_.end() ? nullptr : &ov->second);
  auto& ref = *element;
  elements_.emplace(&provider, std::move(element));
  order_.push_back(&provider);
  // Nothing listens yet, so an element made by a plain read() is dropped on a later turn unless
  // something attaches first.
  if (provider.isAutoDispose()) scheduleDisposalCheck(provider);
  return ref;
}

void ProviderContainer::invalidate(const ProviderBase& provider) {
  if (auto it = elements_.find(&provider); it != elements_.end()) it->second->invalidate();
}

void ProviderContainer::scheduleDisposalCheck(const ProviderBase& provider) {
  pending_.insert(&provider);
  if (checkPosted_) return;
  checkPosted_ = true;
  QMetaObject::invokeMethod(
      context_.get(), [this] { runDisposalChecks(); }, Qt::QueuedConnection);
}

void ProviderContainer::runDisposalChecks() {
  // Reset before the loop, so a request made while elements are disposed can post another run.
  checkPosted_ = false;
  while (!pending_.empty()) {
    const ProviderBase* p = *pending_.begin();
    pending_.erase(pending_.begin());
    auto it = elements_.find(p);
    if (it == elements_.end() || !it->second->isUnused()) continue;
    auto element = std::move(it->second);
    elements_.erase(it);
    std::erase(order_, p);
    element->dispose();  // may schedule its dependencies
  }
}

void ProviderContainer::dispose() {
  while (!order_.empty()) {
    const ProviderBase* p = order_.back();
    order_.pop_back();
    auto it = elements_.find(p);
    if (it == elements_.end()) continue;
    auto element = std::move(it->second);
    elements_.erase(it);
    element->dispose();
  }
  pending_.clear();
}

}  // namespace rt
