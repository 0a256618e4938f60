/*
 * Feeds the payment card from two providers, the channel list and the selected key. A change of
 * either runs apply(), which rebuilds the whole view from their current state, so the order in
 * which they report does not matter. Taps and retries go to the providers and come back the same
 * way.
 */
#include "app/features/subscription/view/payment_methods_view_model.h"

#include "app/core/view/view_scope.h"
#include "app/features/subscription/providers/pay_channels_provider.h"
#include "runtime/provider/provider_container.h"

namespace app {

PaymentMethodsViewModel::PaymentMethodsViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  // A failure is not kept: opening the card asks again.
  if (c.read(payChannelsProvider).hasError()) c.invalidate(payChannelsProvider);
  listSub_ = c.listen(
      payChannelsProvider, [this](const auto*, const auto&) { apply(); }, true);
  keySub_ = c.listen(
      selectedPayChannelKeyProvider, [this](const auto*, const auto&) { apply(); }, true);
  apply();
}

void PaymentMethodsViewModel::apply() {
  auto& c = ViewScope::current().container();
  const auto state = c.read(payChannelsProvider);
  const bool loading = state.isLoading();
  const QString error =
      state.hasError() ? QStringLiteral("加载支付方式失败: Exception: ") + state.errorText() : QString();
  const QList<PayChannel> list = state.hasData() ? *state.valueOrNull() : QList<PayChannel>();
  // True only for a list that arrived with nothing in it, not while there is no data.
  const bool empty = state.hasData() && list.isEmpty();
  // The model is updated before the early return below, because a new list or choice can leave all
  // three flags as they were.
  channels_.setChannels(list);
  channels_.setSelectedKey(c.read(selectedPayChannelKeyProvider));
  if (loading == loading_ && error == errorText_ && empty == empty_) return;
  loading_ = loading;
  errorText_ = error;
  empty_ = empty;
  emit changed();
}

void PaymentMethodsViewModel::select(const QString& key) {
  // The model is not touched here; the mark moves when the selected key's change reaches apply().
  ViewScope::current().container().notifier(payChannelSelectionProvider)->select(key);
}

void PaymentMethodsViewModel::retry() { ViewScope::current().container().invalidate(payChannelsProvider); }

}  // namespace app
