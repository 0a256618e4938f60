/*
 * Keeps a provider's state fresh and tracks whether it is still used. A read goes through
 * ensureFresh, which rebuilds an unbuilt or dirty element. addDependency links two elements both
 * ways, and changes travel back along those links from notifyDependents to invalidate, which
 * rebuilds used elements at once and marks others dirty. Changes in the number of listeners and
 * dependents go to usageChanged, which runs the cancel and resume callbacks and schedules disposal
 * checks.
 */
#include "runtime/provider/element.h"

#include <QStringList>
#include <algorithm>

#include "runtime/provider/provider_base.h"
#include "runtime/provider/provider_container.h"
#include "runtime/provider/ref.h"

namespace rt {

namespace {
// The elements whose build is running, innermost last (UI thread only).
thread_local std::vector<const ElementBase*> g_building;
}  // namespace

ElementBase::ElementBase(ProviderContainer& container, const ProviderBase& provider)
    : container_(container), provider_(provider) {
  ref_ = std::make_shared<Ref>(*this);  // after alive_ exists
}

ElementBase::~ElementBase() { dispose(); }

bool ElementBase::isUnused() const { return usage() == 0 && keepAlive_ == 0 && holds_ == 0; }

void ElementBase::ensureFresh() {
  if (disposed_) throw Error(QStringLiteral("provider %1 was disposed").arg(QString::fromUtf8(provider_.name())));
  // Read again by its own build, directly or through others: there is no
  // state to give yet.
  if (computing_) throwCycle();
  if (!built_ || dirty_) rebuild();
}

void ElementBase::throwNoState() const {
  throw Error(QStringLiteral("provider %1 has no state").arg(QString::fromUtf8(provider_.name())));
}

// Lists the running builds from this element inwards, then its own name again: if A's build reads
// B and B reads A, the text is "A -> B -> A".
void ElementBase::throwCycle() const {
  QStringList names;
  auto it = std::find(g_building.begin(), g_building.end(), this);
  for (; it != g_building.end(); ++it) names << QString::fromUtf8((*it)->provider().name());
  names << QString::fromUtf8(provider_.name());
  throw Error(QStringLiteral("provider cycle: %1").arg(names.join(QStringLiteral(" -> "))));
}

void ElementBase::invalidate() {
  if (disposed_) return;
  // Nobody uses the value (no listener, dependent or awaiting coroutine):
  // build it again only when it is read.
  if (building_ || (usage() == 0 && holds_ == 0)) {
    // During a build this mark makes rebuild run again at its end; otherwise the next read picks
    // it up.
    dirty_ = true;
    if (!building_ && provider_.isAutoDispose()) container_.scheduleDisposalCheck(provider_);
    return;
  }
  rebuild();
}

void ElementBase::rebuild() {
  if (building_) {
    dirty_ = true;
    return;
  }
  building_ = true;
  dirty_ = false;
  if (built_) runDisposeCallbacks();
  onCancel_.clear();
  onResume_.clear();
  refSubscriptions_.clear();
  ++generation_;
  // Keep-alives belong to one build and restart at zero, while holds_ carries over.
  keepAlive_ = 0;
  // Old links are set aside and cut only after the build, so a dependency that is read again never
  // drops to zero usage in between. Going from {A, B} to {B, C} releases only A.
  auto previousDependencies = std::exchange(dependencies_, {});
  built_ = true;
  {
    computing_ = true;
    g_building.push_back(this);
    struct Done {
      ElementBase* self;
      ~Done() {
        self->computing_ = false;
        std::erase(g_building, self);
      }
    } done{this};
    build();
  }
  for (auto* d : previousDependencies) {
    if (dependencies_.contains(d)) continue;
    const auto before = d->usage();
    d->dependents_.erase(this);
    d->usageChanged(before);
  }
  building_ = false;
  if (dirty_ && !disposed_) rebuild();
}

void ElementBase::runDisposeCallbacks() {
  // Emptied first, so a callback that registers another does not disturb this loop. The newest
  // runs first.
  auto callbacks = std::exchange(onDispose_, {});
  for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) (*it)();
}

void ElementBase::dispose() {
  if (disposed_) return;
  // Set before the callbacks, so that a nested dispose or invalidate returns at once.
  disposed_ = true;
  runDisposeCallbacks();
  onCancel_.clear();
  onResume_.clear();
  refSubscriptions_.clear();
  for (auto* d : std::exchange(dependencies_, {})) {
    const auto before = d->usage();
    d->dependents_.erase(this);
    d->usageChanged(before);
  }
  // Removes the back links without invalidating the dependents, so none keeps a pointer to this
  // element.
  for (auto* d : std::exchange(dependents_, {})) d->dependencies_.erase(this);
  detachState();
  // Expires the alive tokens, after which a listener's handle no longer touches the element.
  alive_.reset();
  resumeWaiters();
}

void ElementBase::addDependency(ElementBase& dependency) {
  if (&dependency == this) return;
  dependencies_.insert(&dependency);
  // Taken before the insert, so a repeated dependency shows no change in usage.
  const auto before = dependency.usage();
  dependency.dependents_.insert(this);
  dependency.usageChanged(before);
}

void ElementBase::listenerAdded() {
  const auto before = usage();
  ++listenerCount_;
  usageChanged(before);
}

void ElementBase::listenerRemoved() {
  const auto before = usage();
  --listenerCount_;
  usageChanged(before);
}

void ElementBase::keepAliveRemoved() {
  // A rebuild may already have reset the count to zero.
  if (keepAlive_ > 0) --keepAlive_;
  if (isUnused() && provider_.isAutoDispose()) container_.scheduleDisposalCheck(provider_);
}

void ElementBase::release() {
  if (holds_ > 0) --holds_;
  if (isUnused() && provider_.isAutoDispose()) container_.scheduleDisposalCheck(provider_);
}

// Acts only when usage crosses zero: 1 to 0 cancels, 0 to 1 resumes, 2 to 1 does neither.
void ElementBase::usageChanged(std::size_t before) {
  if (disposed_) return;
  const auto now = usage();
  if (before > 0 && now == 0) {
    auto callbacks = onCancel_;
    for (auto& c : callbacks) c();
    // Tested after the callbacks, since one of them may have brought the element back into use.
    if (isUnused() && provider_.isAutoDispose()) container_.scheduleDisposalCheck(provider_);
  } else if (before == 0 && now > 0) {
    auto callbacks = onResume_;
    for (auto& c : callbacks) c();
  }
}

void ElementBase::notifyDependents() {
  // Works on a copy because a dependent's rebuild edits dependents_. It may also dispose this
  // element, hence the alive check before the set is touched.
  std::vector<ElementBase*> dependents(dependents_.begin(), dependents_.end());
  std::weak_ptr<void> alive = alive_;
  for (auto* d : dependents) {
    if (alive.expired()) return;
    if (dependents_.contains(d)) d->invalidate();
  }
}

void ElementBase::resumeWaiters() {
  // A coroutine that waits again while being resumed joins the new list and is woken next time,
  // not in this loop.
  auto waiters = std::exchange(waiters_, {});
  for (auto h : waiters) h.resume();
}

}  // namespace rt
