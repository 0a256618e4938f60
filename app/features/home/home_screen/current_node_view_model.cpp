/*
 * Feeds the home page's current-node row: the chosen region with its flag, and a chip with the
 * active proxy's delay. Three listeners copy provider state into fields and signal when a copied
 * value differs. The chip's getters store nothing of their own; each works out its look from the
 * delay and the testing flag, so one chipChanged refreshes them all. A press on the chip starts a
 * delay test for the active proxy's tag.
 */
#include "app/features/home/home_screen/current_node_view_model.h"

#include "app/core/router/app_router.h"
#include "app/core/theme/app_theme.h"
#include "app/core/view/view_scope.h"
#include "app/features/common/flags/country_flag.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "app/features/home/home_logic/latency_look.h"
#include "app/features/nodes/region/selected_region.h"
#include "proxy_core/features/proxy/notifier/active_proxy_notifier.h"
#include "runtime/provider/provider_container.h"

namespace app {

CurrentNodeViewModel::CurrentNodeViewModel(QObject* parent)
    : QObject(parent), container_(ViewScope::current().container()) {
  auto& c = container_;
  subscriptions_.push_back(c.listen(vpnStateProvider, [this](auto, const VpnState& s) {
    const bool connected = s.status == VpnStatus::connected;
    // Other status changes, such as connecting to disconnected, leave the flag as it is and raise
    // no signal.
    if (connected == connected_) return;
    connected_ = connected;
    emit chipChanged();
  }));
  connected_ = c.read(vpnStateProvider).status == VpnStatus::connected;
  subscriptions_.push_back(c.listen(selectedRegionProvider, [this](auto, auto&) { readRegion(); }));
  subscriptions_.push_back(
      c.listen(proxy_core::activeProxyNotifierProvider, [this](auto, auto&) { readActiveProxy(); }));
  // The first values are read by hand, after the listeners are in place.
  readRegion();
  readActiveProxy();
}

CurrentNodeViewModel::~CurrentNodeViewModel() = default;

void CurrentNodeViewModel::readRegion() {
  const auto region = container_.read(selectedRegionProvider);
  const bool isAuto = region && region->isAutoSelected;
  // The name has three cases: nothing chosen, automatic choice, or the region's country.
  const QString name = !region  ? QStringLiteral("未选择节点")
                       : isAuto ? QStringLiteral("自动匹配最优线路")
                                : region->countryName;
  // An automatic choice has no flag, since its name shows no country.
  const QString flag = region && !isAuto ? countryFlagEmoji(region->isoCode) : QString();
  if (isAuto == autoSelected_ && name == regionName_ && flag == flag_) return;
  autoSelected_ = isAuto;
  regionName_ = name;
  flag_ = flag;
  emit regionChanged();
}

void CurrentNodeViewModel::readActiveProxy() {
  const auto state = container_.read(proxy_core::activeProxyNotifierProvider);
  // Without data the delay stays empty and the tag blank, so a proxy that goes away also clears
  // the old number.
  std::optional<std::int64_t> delay;
  QString tag;
  if (state.hasData()) {
    delay = state.valueOrNull()->urlTestDelay;
    tag = state.valueOrNull()->tag;
  }
  if (delay == delay_ && tag == tag_) return;
  delay_ = delay;
  tag_ = tag;
  emit chipChanged();
}

namespace {
// Clamped before the cast to int, as the delay has 64 bits: 5000000000 becomes 1000000, still a
// time-out, and negatives become -1, which counts as testing. A missing delay becomes 0 and looks
// like testing too.
LatencyLook lookOf(std::optional<std::int64_t> delay, bool testing) {
  const auto d = delay.value_or(0);
  return latencyLook(static_cast<int>(std::clamp<std::int64_t>(d, -1, 1'000'000)), testing);
}
QColor primary() { return AppTheme::lightTheme().primary; }
}  // namespace

bool CurrentNodeViewModel::chipTesting() const { return lookOf(delay_, testing_).testing; }
QString CurrentNodeViewModel::chipText() const { return lookOf(delay_, testing_).text; }
QColor CurrentNodeViewModel::chipTextColor() const {
  return latencyToneColor(lookOf(delay_, testing_).textTone, primary());
}
QColor CurrentNodeViewModel::chipBackground() const {
  QColor c = latencyToneColor(lookOf(delay_, testing_).backgroundTone, primary());
  // The alpha is set on this copy, so the text colour of the same tone stays opaque.
  c.setAlphaF(0.1f);
  return c;
}
bool CurrentNodeViewModel::chipBold() const { return lookOf(delay_, testing_).bold; }

void CurrentNodeViewModel::press() { appRouter().push(QStringLiteral("/nodes")); }

void CurrentNodeViewModel::pressChip() {
  // A test needs a known delay above 0. A timed-out chip passes this check, so it can be pressed
  // to try again.
  if (!delay_ || chipTesting()) return;
  // The test is handed to the background at once; its delay arrives later
  // through the active outbound, so "testing" shows only for that moment.
  testing_ = true;
  emit chipChanged();
  container_.notifier(proxy_core::activeProxyNotifierProvider)->urlTest(tag_);
  testing_ = false;
  emit chipChanged();
}

}  // namespace app
