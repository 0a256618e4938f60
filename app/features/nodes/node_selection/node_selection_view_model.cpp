/*
 * Connects the node page to the region providers. Listeners re-read a provider when it reports a
 * change and pass rows, the selected uid and section states on to the row models and QML. A pick
 * runs as a coroutine: it stores the choice, invalidates the selection providers, closes the page
 * if it is still there and then reconnects. The row marks are not set by the pick itself but
 * follow from selectedRegionProvider.
 */
#include "app/features/nodes/node_selection/node_selection_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/view/page_guard.h"
#include "app/core/view/view_scope.h"
#include "app/features/connect/flow/vpn_connection_provider.h"
#include "app/features/nodes/region/region_actions.h"
#include "app/features/nodes/region/region_lists.h"
#include "app/features/nodes/region/saved_region.h"
#include "app/features/nodes/region/selected_region.h"
#include "app/features/nodes/region/selected_region_uid.h"
#include "runtime/provider/provider_container.h"

namespace app {

namespace {
template <class State>
NodeSelectionViewModel::SectionState sectionState(const State& s) {
  // The error is tested first, so a state holding both an error and a list shows the error. A
  // state with a list never counts as Loading, even if a fetch is running.
  if (s.hasError()) return NodeSelectionViewModel::Error;
  const auto* list = s.valueOrNull();
  if (!list) return NodeSelectionViewModel::Loading;
  return list->empty() ? NodeSelectionViewModel::Empty : NodeSelectionViewModel::Loaded;
}

// Both picks call this after their writes to the store; done earlier, a provider that reads the
// stored values could settle on the old choice.
void invalidateSelection(rt::ProviderContainer& c) {
  c.invalidate(savedRegionUidProvider);
  c.invalidate(savedRegionFullProvider);
  c.invalidate(savedRegionIsAutoProvider);
  c.invalidate(selectedRegionProvider);
}
}  // namespace

NodeSelectionViewModel::NodeSelectionViewModel(QObject* parent)
    : QObject(parent), container_(ViewScope::current().container()) {
  auto& c = container_;
  // Fresh lists on every opening; the sections show how each one fares.
  c.invalidate(allRegionsProvider);
  c.invalidate(freeRegionsProvider);
  subscriptions_.push_back(c.listen(freeRegionsProvider, [this](auto, auto&) { readFree(); }));
  subscriptions_.push_back(c.listen(allRegionsProvider, [this](auto, auto&) { readFull(); }));
  subscriptions_.push_back(c.listen(selectedRegionProvider, [this](auto, auto&) { readSelection(); }));
  // The direct reads give the page its starting state without depending on a listener being called
  // first.
  readFree();
  readFull();
  readSelection();
}

NodeSelectionViewModel::~NodeSelectionViewModel() = default;

void NodeSelectionViewModel::readSelection() {
  const auto region = container_.read(selectedRegionProvider);
  const bool isAuto = region && region->isAutoSelected;
  // The automatic region passes an empty uid, which clears the row mark in both sections.
  const QString uid = region && !isAuto ? region->uid : QString();
  free_.setSelectedUid(uid);
  full_.setSelectedUid(uid);
  // The uids are set before this return because a move from one region to another leaves isAuto
  // false but must still move the mark.
  if (isAuto == autoSelected_) return;
  autoSelected_ = isAuto;
  emit selectionChanged();
}

void NodeSelectionViewModel::readFree() {
  const auto s = container_.read(freeRegionsProvider);
  // On an error or while no list is there, the earlier rows stay in the model. Rows are set before
  // freeChanged, so a handler that sees Loaded finds them in place.
  if (const auto* list = s.valueOrNull(); list && !s.hasError()) free_.setRegions(*list);
  const auto state = sectionState(s);
  if (state == freeState_) return;
  freeState_ = state;
  emit freeChanged();
}

void NodeSelectionViewModel::readFull() {
  const auto s = container_.read(allRegionsProvider);
  if (const auto* list = s.valueOrNull(); list && !s.hasError()) full_.setRegions(*list);
  const auto state = sectionState(s);
  if (state == fullState_) return;
  fullState_ = state;
  emit fullChanged();
}

void NodeSelectionViewModel::retryFree() { container_.invalidate(freeRegionsProvider); }
void NodeSelectionViewModel::retryFull() { container_.invalidate(allRegionsProvider); }

void NodeSelectionViewModel::pickAuto() { rt::fireAndForget(selectAuto()); }

void NodeSelectionViewModel::pickFree(int row) {
  // The row comes from QML and may not fit the current list; with three rows only 0 to 2 are
  // accepted.
  if (row < 0 || row >= free_.rowCount()) return;
  rt::fireAndForget(selectRegion(free_.regions()[static_cast<std::size_t>(row)]));
}

void NodeSelectionViewModel::pickFull(int row) {
  if (row < 0 || row >= full_.rowCount()) return;
  rt::fireAndForget(selectRegion(full_.regions()[static_cast<std::size_t>(row)]));
}

rt::Task<void> NodeSelectionViewModel::selectAuto() {
  PageGuard guard(this);
  // The page can be destroyed during a co_await, so the container's address is taken beforehand
  // and later steps use it instead of the member.
  auto* c = &container_;
  const auto select = c->read(selectAutoRegionProvider);
  co_await select();
  invalidateSelection(*c);
  // A page closed meanwhile keeps the selection but does not connect.
  if (!guard) co_return;
  appRouter().pop();
  co_await reconnect(c);
}

// The region is taken by value: the coroutine keeps its own copy when the row model's list is
// replaced during a wait.
rt::Task<void> NodeSelectionViewModel::selectRegion(Region region) {
  PageGuard guard(this);
  auto* c = &container_;
  c->notifier(selectedRegionUidProvider)->set(region.uid);
  const auto persistUid = c->read(selectedRegionPersistorProvider);
  auto storeUid = persistUid(region.uid);
  co_await std::move(storeUid);
  // The record is stored after the uid because both steps write the auto flag, and the one derived
  // from the region has to be the last.
  const auto persistRegion = c->read(selectedRegionFullPersistorProvider);
  auto storeRegion = persistRegion(region);
  co_await std::move(storeRegion);
  invalidateSelection(*c);
  if (!guard) co_return;
  appRouter().pop();
  co_await reconnect(c);
}

// Static because popping the page may destroy the view model; only the container is used from here
// on.
rt::Task<void> NodeSelectionViewModel::reconnect(rt::ProviderContainer* c) {
  // The flow outlives this page: it is held here until it ends.
  auto hold = c->hold(vpnConnectionProviderProvider);
  auto flow = c->notifier(vpnConnectionProviderProvider);
  co_await flow->connectAfterNodeSelected();
}

}  // namespace app
