/*
 * Defines the templates of Ref, which look providers up in the element's container; watch(),
 * watchFuture() and listen() also tie the result to this element.
 */
#pragma once

#include "runtime/provider/provider_container.h"
#include "runtime/provider/ref.h"

namespace rt {

template <class P>
typename P::State Ref::watch(const P& provider) {
  auto& el = container().element(provider);
  el.ensureFresh();
  self().addDependency(el);
  return el.readState();
}

template <class P>
typename P::State Ref::read(const P& provider) {
  return container().read(provider);
}

template <class P>
auto Ref::notifier(const P& provider) {
  return container().notifier(provider);
}

template <class P>
Task<typename P::Value> Ref::future(const P& provider) {
  return container().future(provider);
}

template <class P>
Task<typename P::Value> Ref::watchFuture(const P& provider) {
  auto& el = container().element(provider);
  // Added at the call and not when the value arrives, so a change during loading already rebuilds
  // this element.
  self().addDependency(el);
  return container().future(provider);
}

template <class P, class F>
void Ref::listen(const P& provider, F fn, bool fireImmediately) {
  auto& me = self();
  me.addRefSubscription(container().listen(provider, std::move(fn), fireImmediately));
}

}  // namespace rt
