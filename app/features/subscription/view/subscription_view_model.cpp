/*
 * Drives the plans page: it mirrors the plan provider into two columns and a bottom bar, and
 * starts the payment and its later check. Provider changes enter through applyPlans or
 * applySelection, and applyPlans ends in applySelection because new plans can change what the bar
 * shows. A payment leaves a pending order behind; when the application becomes active again, that
 * order starts a verification. Both coroutines get a guarded pointer, as the page may be gone
 * before they finish.
 */
#include "app/features/subscription/view/subscription_view_model.h"

#include <QGuiApplication>

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/subscription/providers/pay_channels_provider.h"
#include "app/features/subscription/providers/vip_types_provider.h"
#include "app/features/subscription/view/plan_texts.h"
#include "runtime/provider/provider_container.h"

namespace app {

SubscriptionViewModel::SubscriptionViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  plansSub_ = c.listen(
      vipTypesProvider, [this](const auto*, const auto&) { applyPlans(); }, true);
  selectionSub_ = c.listen(
      selectedVipPlanIdProvider, [this](const auto*, const auto&) { applySelection(); }, true);
  // Both lists load as soon as the page exists; a channel list that failed
  // before is asked for again.
  if (c.read(payChannelsProvider).hasError()) c.invalidate(payChannelsProvider);
  channelsHold_ = c.hold(payChannelsProvider);
  // Without an application object there is no state signal to connect to. Naming this object as
  // receiver ends the connection when the page is destroyed.
  if (qGuiApp)
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &SubscriptionViewModel::didChangeAppLifecycleState);
  // Fills the columns and the bar before the constructor returns, from whatever state the provider
  // has now.
  applyPlans();
}

SubscriptionViewModel::~SubscriptionViewModel() = default;

void SubscriptionViewModel::applyPlans() {
  const auto state = ViewScope::current().container().read(vipTypesProvider);
  const bool loading = state.isLoading();
  const QString error = state.hasError() ? QStringLiteral("加载失败: Exception: ") + state.errorText() : QString();
  const bool loaded = state.hasData();
  QList<VipType> plans = loaded ? *state.valueOrNull() : QList<VipType>();
  QList<VipType> vip;
  QList<VipType> svip;
  for (const auto& p : plans) {
    // A plan in neither group would appear in no column but still stay in plans_, where the bar
    // looks plans up.
    if (p.group() == VipGroup::vip) vip.push_back(p);
    if (p.group() == VipGroup::svip) svip.push_back(p);
  }
  vipPlans_.setPlans(vip);
  svipPlans_.setPlans(svip);
  // Must be worked out before the fields below are overwritten, or it would compare the new values
  // with themselves.
  const bool changed = loading != plansLoading_ || error != plansError_;
  plans_ = std::move(plans);
  plansLoaded_ = loaded;
  plansLoading_ = loading;
  plansError_ = error;
  if (changed) emit plansChanged();
  // Runs after plans_ and plansLoaded_ are replaced, since it searches them for the chosen plan.
  applySelection();
}

// A choice made on this page wins; until there is one, the provider's selection counts.
std::optional<std::int64_t> SubscriptionViewModel::effectiveId() const {
  if (selectedPlanId_) return selectedPlanId_;
  return ViewScope::current().container().read(selectedVipPlanIdProvider);
}

void SubscriptionViewModel::applySelection() {
  const auto id = effectiveId();
  vipPlans_.setSelectedId(id);
  svipPlans_.setSelectedId(id);
  const VipType* shown = nullptr;
  // Stays without a plan while none is loaded or the chosen id is not in the list; the bar texts
  // are then empty. The pointer refers into plans_, which must not change before the texts are
  // copied.
  if (id && plansLoaded_)
    for (const auto& p : plans_)
      if (p.id == *id) {
        shown = &p;
        break;
      }
  const bool has = shown != nullptr;
  const QString price = has ? barPriceText(*shown) : QString();
  const QString name = has ? shown->name : QString();
  // Both the listeners and direct calls end up here, so repeated runs with the same result emit
  // nothing.
  if (has == hasShownPlan_ && price == barPrice_ && name == barName_) return;
  hasShownPlan_ = has;
  barPrice_ = price;
  barName_ = name;
  emit barChanged();
}

// Stores the choice twice: in the provider, which the payment reads for its order, and in this
// page, where it takes precedence for display. The direct applySelection call updates the cards
// without relying on the provider's listener.
void SubscriptionViewModel::selectPlan(qint64 id) {
  ViewScope::current().container().notifier(vipPlanSelectionProvider)->select(id);
  selectedPlanId_ = id;
  applySelection();
}

void SubscriptionViewModel::showVipInfo(bool isSvip) {
  DialogRequest request;
  request.component = QStringLiteral("VipInfoDialog");
  request.properties.insert(QStringLiteral("isSvip"), isSvip);
  ViewScope::current().dialogs().open(std::move(request));
}

void SubscriptionViewModel::retryPlans() { ViewScope::current().container().invalidate(vipTypesProvider); }

void SubscriptionViewModel::openOrders() { appRouter().push(QStringLiteral("/orders")); }

// Returns at once; the order request goes on in the coroutine, which checks its guarded pointer
// after waiting and before it touches the page.
void SubscriptionViewModel::pay() { rt::fireAndForget(_startPayment(this)); }

void SubscriptionViewModel::didChangeAppLifecycleState(Qt::ApplicationState state) {
  if (state != Qt::ApplicationActive) return;
  // Needs a pending order that still awaits its return. The last condition keeps a second change
  // of focus from starting another round of queries and another progress dialog while one is
  // running.
  if (!awaitingPaymentReturn_ || !pendingOrderId_ || verifyingOrder_) return;
  // The id is passed by value, so the coroutine can later tell whether the pending order is still
  // the one it asked about.
  rt::fireAndForget(_startOrderVerification(this, *pendingOrderId_));
}

}  // namespace app
