/*
 * Takes a tap through to the proxy core: it aborts the current connection, asks for nodes,
 * registers them, builds an engine config, stores that as a profile and toggles the core on. press
 * and toggle pick an action that runTap carries out; connectFlow, startFlow and registerAndConnect
 * then hand on one generation number, which they compare after waiting so that a stop or a newer
 * flow can overtake them. Stops share one pending completion, and a count of running work drives
 * the busy flag. build has to run first, because it sets the container that the flows use.
 */
#include "app/features/connect/flow/vpn_connection_provider.h"

#include <QDebug>

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_fields.h"
#include "app/features/connect/dialogs/connect_prompts.h"
#include "app/features/connect/flow/connect_settings.h"
#include "app/features/connect/flow/connection_waits.h"
#include "app/features/connect/flow/engine_config_builder.h"
#include "app/features/connect/flow/engine_option_writes.h"
#include "app/features/connect/flow/generated_profiles.h"
#include "app/features/connect/flow/local_control_secret.h"
#include "app/features/connect/flow/vpn_connection_busy.h"
#include "app/features/connect/state/connect_tap.h"
#include "app/features/connect/state/status_mirror.h"
#include "app/features/connect/state/vpn_state_notifier.h"
#include "app/features/nodes/model/coerce_json_map.h"
#include "app/features/nodes/model/node_item.h"
#include "app/features/nodes/model/vpn_connection_session.h"
#include "app/features/nodes/region/region_actions.h"
#include "app/features/nodes/region/region_lists.h"
#include "app/features/nodes/region/saved_region.h"
#include "app/features/nodes/region/selected_region.h"
#include "proxy_core/core/app_info/app_info.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
#include "proxy_core/features/connection/notifier/connection_notifier.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/features/profile/notifier/add_profile.h"
#include "proxy_core/features/proxy/notifier/active_proxy_notifier.h"
#include "proxy_core/gen/singbox_library_loader.h"
#include "runtime/error_text.h"

namespace app {

namespace {

constexpr const char* kEngineMissing = "加速组件缺失或已损坏，请重新安装青隼";

// Codes 0 and 200 both count as success, for node lists and registrations alike.
bool succeeded(int code) { return code == 0 || code == 200; }

std::shared_ptr<ConnectPrompts> prompts(rt::ProviderContainer* c) { return c->read(connectPromptsProvider); }
std::shared_ptr<VpnStateNotifier> vpnState(rt::ProviderContainer* c) { return c->notifier(vpnStateProvider); }
VpnStatus vpnStatus(rt::ProviderContainer* c) { return c->read(vpnStateProvider).status; }

}  // namespace

// Stores the container because the static flow coroutines reach it through Self; nothing else sets
// it.
rt::Task<VpnConnectionIdle> VpnConnectionProvider::build() {
  container_ = &ref().container();
  // VpnState follows the proxy core from here on, page or no page.
  ref().read(vpnStateMirrorProvider);
  co_return VpnConnectionIdle{};
}

// Counts because flows and stops overlap. A tap during a running flow takes the count from 1 to 2
// for the stop, back to 1 when one of the two leaves and to 0 when the other does; only leaving 0
// and reaching 0 touch the flag, so it stays set in between.
void VpnConnectionProvider::beginWork() {
  if (running_++ == 0) container_->notifier(vpnConnectionBusyProvider)->set(true);
}

// Must pair with exactly one beginWork. An extra call would take the count to -1, and the next
// beginWork would not see 0 and would leave the flag unset.
void VpnConnectionProvider::endWork() {
  if (--running_ == 0) container_->notifier(vpnConnectionBusyProvider)->set(false);
}

bool VpnConnectionProvider::isConnected() const {
  const auto status = ref().container().read(proxy_core::connectionNotifierProvider);
  return status.hasData() && status.valueOrNull()->isConnected();
}

rt::Task<void> VpnConnectionProvider::toggle() {
  // The provider is auto-disposed, so self holds the object and link holds the provider until the
  // awaited work ends. The other public methods that wait do the same.
  auto self = this->self<VpnConnectionProvider>();
  auto link = ref().keepAlive();
  // The connect flow's own toggle: the press while the core is down.
  auto run = runTap(self, connectTapAction(CoreForPress::down, vpnStatus(container_), false));
  co_await run;
}

rt::Task<void> VpnConnectionProvider::press(bool optionsChanged) {
  auto self = this->self<VpnConnectionProvider>();
  auto link = ref().keepAlive();
  auto* c = container_;
  // The action is settled from both statuses as they are at the press; changes while runTap waits
  // do not alter it.
  const auto action = connectTapAction(c->read(proxy_core::connectionNotifierProvider), vpnStatus(c), optionsChanged);
  auto run = runTap(self, action);
  co_await run;
}

// Self comes by value so that the coroutine frame owns the notifier across the awaits.
rt::Task<void> VpnConnectionProvider::runTap(Self self, ConnectTapAction action) {
  auto* c = self->container_;
  switch (action) {
    case ConnectTapAction::none:
      co_return;
    case ConnectTapAction::connectFlow: {
      auto flow = connectFlow(self);
      co_await flow;
      co_return;
    }
    case ConnectTapAction::stop: {
      // Shows the new state at once; the same call in runStop then returns early because the
      // status already matches.
      vpnState(c)->setDisconnecting();
      auto stopping = self->stop();
      co_await stopping;
      co_return;
    }
    case ConnectTapAction::stopThenConnect: {
      // The stop outdates the running flow. The new flow waits for it to end, because runStop's
      // closing markDisconnected would otherwise overwrite the new connecting state.
      vpnState(c)->setDisconnecting();
      auto stopping = self->stop();
      co_await stopping;
      auto flow = connectFlow(self);
      co_await flow;
      co_return;
    }
    case ConnectTapAction::awaitStopThenConnect: {
      // The local copy keeps the completion alive, since runStop resets pendingStop_ before it
      // calls finish.
      if (auto pending = self->pendingStop_) co_await pending->wait();
      auto flow = connectFlow(self);
      co_await flow;
      co_return;
    }
    case ConnectTapAction::reconnect: {
      // Straight to the proxy core; VpnState follows through the mirror.
      const auto profile = co_await c->future(proxy_core::activeProfileProvider);
      auto core = c->notifier(proxy_core::connectionNotifierProvider);
      auto reconnect = core->reconnect(profile);
      co_await std::move(reconnect);
      co_return;
    }
    case ConnectTapAction::disconnect: {
      auto core = c->notifier(proxy_core::connectionNotifierProvider);
      auto toggling = core->toggleConnection();
      co_await toggling;
      co_return;
    }
  }
}

rt::Task<void> VpnConnectionProvider::stop() {
  auto self = this->self<VpnConnectionProvider>();
  auto link = ref().keepAlive();
  // A second caller joins the stop under way, so the delay and the abort run once for both.
  if (auto pending = pendingStop_) {
    co_await pending->wait();
    co_return;
  }
  co_await runStop(self);
}

rt::Task<void> VpnConnectionProvider::runStop(Self self) {
  auto* c = self->container_;
  auto done = std::make_shared<SharedCompletion>();
  // Set before the first await, so that a stop or tap arriving during the delay finds it and
  // waits.
  self->pendingStop_ = done;
  // A stop outdates every flow that is still on its way.
  ++self->generation_;
  self->beginWork();
  vpnState(c)->setDisconnecting();
  co_await rt::sleepFor(c->clock(), kStopDelay);
  auto core = c->notifier(proxy_core::connectionNotifierProvider);
  co_await core->abortConnection();
  vpnState(c)->markDisconnected();
  // Cleared before finish releases the waiters: one that stops again then starts a new stop
  // instead of joining this finished one.
  self->pendingStop_.reset();
  self->endWork();
  done->finish();
}

rt::Task<void> VpnConnectionProvider::switchModeAndReconnect(VpnMode mode) {
  auto self = this->self<VpnConnectionProvider>();
  auto link = ref().keepAlive();
  auto* c = container_;
  if (c->read(vpnStateProvider).mode == mode) co_return;
  // The mode has to be stored before connecting, because registerAndConnect reads it from VpnState
  // when it writes the engine options.
  vpnState(c)->switchMode(mode);
  prompts(c)->snack(QString::fromUtf8("正在切换模式…"), kModeNoticeDuration);
  co_await connectAfterNodeSelected();
}

// Ends in a new flow whatever the state was: it joins a stop under way, stops a connected or
// connecting VPN first, and goes straight on when disconnected.
rt::Task<void> VpnConnectionProvider::connectAfterNodeSelected() {
  auto self = this->self<VpnConnectionProvider>();
  auto link = ref().keepAlive();
  auto* c = container_;
  if (vpnStatus(c) == VpnStatus::disconnecting) {
    if (auto pending = pendingStop_) co_await pending->wait();
  } else if (isConnected() || vpnStatus(c) == VpnStatus::connecting) {
    co_await stop();
  }
  co_await connectFlow(self);
}

// Resolves the region in steps, from what is in memory to the stored selection and then the lists.
// Load failures are swallowed because the read after them decides; nullopt means that no region
// could be found.
rt::Task<std::optional<Region>> VpnConnectionProvider::awaitSelectedRegion(rt::ProviderContainer* c) {
  if (auto r = c->read(selectedRegionProvider)) co_return r;
  // The stored selection, and the lists it may refer to, load on first use.
  try {
    // A failed load skips the rest of this block, and the read below works with whatever did load.
    co_await c->future(savedRegionUidProvider);
    co_await c->future(savedRegionIsAutoProvider);
    co_await c->future(savedRegionFullProvider);
  } catch (...) {
  }
  if (auto r = c->read(selectedRegionProvider)) co_return r;
  // Without a selected uid there is nothing to look up, so neither list is loaded.
  if (!c->read(effectiveSelectedRegionUidProvider)) co_return std::nullopt;
  try {
    co_await c->future(allRegionsProvider);
  } catch (...) {
  }
  // Has its own try so that a failure of the list above still lets this one load.
  try {
    co_await c->future(freeRegionsProvider);
  } catch (...) {
  }
  co_return c->read(selectedRegionProvider);
}

rt::Task<void> VpnConnectionProvider::connectFlow(Self self) {
  auto* c = self->container_;
  // Taken before the first await, so an older flow is stale at once, even when no stop ran between
  // the two.
  const auto generation = ++self->generation_;
  self->beginWork();
  struct Done {
    // Calls endWork on every way out, early returns and exceptions included; its own Self keeps
    // the notifier alive for that call.
    Self self;
    ~Done() { self->endWork(); }
  } done{self};

  auto core = c->notifier(proxy_core::connectionNotifierProvider);
  co_await core->abortConnection();
  if (self->stale(generation)) co_return;
  // Comes after the abort: if it were set earlier, a disconnected report from the core could move
  // the state back through the mirror.
  vpnState(c)->setConnecting();
  const auto region = co_await awaitSelectedRegion(c);
  if (self->stale(generation)) co_return;
  if (!region) {
    prompts(c)->snack(QString::fromUtf8("请先选择节点"));
    vpnState(c)->markDisconnected();
    co_return;
  }
  co_await startFlow(self, generation, region->isoCode);
}

rt::Task<void> VpnConnectionProvider::startVpnConnection(QString isoCode) {
  auto self = this->self<VpnConnectionProvider>();
  auto link = ref().keepAlive();
  beginWork();
  // Uses the current number instead of taking a new one, so it does not outdate the running flow,
  // while a later stop or flow outdates it.
  co_await startFlow(self, generation_, isoCode);
  endWork();
}

rt::Task<void> VpnConnectionProvider::startFlow(Self self, std::uint64_t generation, QString isoCode) {
  auto* c = self->container_;
  try {
    const auto region = c->read(selectedRegionProvider);
    auto* api = c->read(dioClientProvider);
    ApiResponse<> answer;
    // A blank code names no region to ask for, so it takes the automatic list just as an
    // auto-selected region does.
    if ((region && region->isAutoSelected) || isoCode.trimmed().isEmpty()) {
      const QString path = QString::fromUtf8("/api/auto_node_list");
      answer = co_await api->get(path);
    } else {
      // The uid prefix picks the endpoint: a region with uid free_7 and code US posts
      // {"iso_code":"US"} to /api/node_list_free. Without the prefix, or with no region selected,
      // the request goes to /api/node_list.
      const bool free = region && region->uid.startsWith(QString::fromUtf8("free_"));
      nlohmann::json body = nlohmann::json::object();
      body["iso_code"] = isoCode.toStdString();
      const QString path = free ? QString::fromUtf8("/api/node_list_free") : QString::fromUtf8("/api/node_list");
      answer = co_await api->post(path, body);
    }
    if (self->stale(generation)) co_return;

    if (!succeeded(answer.errorCode)) {
      const QString message = answer.msg.isEmpty() ? QString::fromUtf8("请稍后重试") : answer.msg;
      // Codes 40041 to 40045 show the message in the recharge dialog, and the state returns to
      // disconnected once that is done; 40040 or 40046 gives a short message instead.
      if (answer.errorCode >= 40041 && answer.errorCode <= 40045) {
        auto shown = prompts(c);
        co_await shown->vipRecharge(message);
        if (self->stale(generation)) co_return;
      } else {
        prompts(c)->snack(message);
      }
      vpnState(c)->markDisconnected();
      co_return;
    }

    // An alert can come with a successful answer. Switching to auto starts over and dismissing
    // ends the flow; with any other choice the flow goes on with the nodes already received.
    if (answer.alert && !answer.alert->trimmed().isEmpty()) {
      auto shown = prompts(c);
      const QString alert = *answer.alert;
      const auto choice = co_await shown->warning(alert);
      if (self->stale(generation)) co_return;
      if (choice == ConnectPrompts::WarningChoice::switchToAuto) {
        const auto selectAuto = c->read(selectAutoRegionProvider);
        co_await selectAuto();
        if (self->stale(generation)) co_return;
        // The blank code leads the second round to the automatic list whatever region was passed
        // before. It runs under the same generation, and the nodes of the first answer are
        // dropped.
        const QString automatic;
        co_await startFlow(self, generation, automatic);
        co_return;
      }
      if (choice == ConnectPrompts::WarningChoice::dismissed) {
        vpnState(c)->markDisconnected();
        co_return;
      }
    }

    // Stays null when the answer has no data; registerAndConnect then reports a node format error.
    nlohmann::json data;
    if (answer.data) data = json_fields::decodedIfText(*answer.data);
    co_await registerAndConnect(self, generation, data);
  } catch (...) {
    // Errors thrown in registerAndConnect arrive here too. The check comes first so that a late
    // error of an old flow does not reset the state of the one that replaced it.
    if (self->stale(generation)) co_return;
    qDebug().noquote() << QString::fromUtf8("error:") + rt::describeError(std::current_exception());
    vpnState(c)->markDisconnected();
    prompts(c)->snack(QString::fromUtf8("网络错误"));
  }
}

rt::Task<void> VpnConnectionProvider::registerAndConnect(Self self, std::uint64_t generation, nlohmann::json data) {
  auto* c = self->container_;
  if (!data.is_array()) {
    vpnState(c)->markDisconnected();
    prompts(c)->error(QString::fromUtf8("节点数据格式错误"));
    co_return;
  }
  std::vector<NodeItem> nodes;
  for (const auto& element : data) {
    auto map = coerceJsonMap(element);
    // Entries that cannot be read are skipped, so one bad node does not block the others.
    if (!map) continue;
    if (auto node = parseNodeItem(*map)) nodes.push_back(std::move(*node));
  }

  std::vector<VpnConnectionSession> sessions;
  auto* api = c->read(dioClientProvider);
  for (const auto& node : nodes) {
    nlohmann::json body = nlohmann::json::object();
    body["id"] = node.connectId;
    const QString path = QString::fromUtf8("/api/start_connect");
    const auto answer = co_await api->post(path, body);
    if (self->stale(generation)) co_return;
    if (!succeeded(answer.errorCode)) {
      // One refused registration gives up the whole attempt. With three nodes, a refusal of the
      // second discards the first session, the third is not asked, and the flow ends below with
      // the no-nodes error.
      sessions.clear();
      break;
    }
    auto map = answer.data ? coerceJsonMap(json_fields::decodedIfText(*answer.data)) : std::nullopt;
    // An accepted registration with unreadable data loses only its own node: if that is the second
    // of three, two sessions remain.
    if (!map) continue;
    sessions.push_back(VpnConnectionSession{node, StartConnectResponse::fromJson(*map)});
  }
  // Also reached when the node list was empty or held no readable entry.
  if (sessions.empty()) {
    vpnState(c)->markDisconnected();
    prompts(c)->error(QString::fromUtf8("暂无可用节点，请稍后重试"));
    co_return;
  }

  const auto settings = ConnectSettings::fromSettings();
  const auto credentials = c->read(proxy_core::credentialStoreProvider);
  const QString secret = co_await localControlSecret(credentials);
  if (self->stale(generation)) co_return;
  // Holds node credentials and the control secret: never logged.
  const auto config = buildEngineConfig(sessions, settings, secret);

  const VpnMode mode = c->read(vpnStateProvider).mode;
  const QString baseUrl = api->baseUrl();
  co_await writeConnectOptions(c, mode, settings, baseUrl);
  if (self->stale(generation)) co_return;
  self->listenToActiveOutbound();

  const QString appName = c->read(proxy_core::appInfoProvider).name;
  const QString configText = QString::fromStdString(config.dump());
  const auto add = co_await addGeneratedProfile(c, configText, appName);
  if (self->stale(generation)) co_return;
  if (!add.added) {
    // Without the engine nothing could validate the profile: say so, not
    // that the nodes were at fault.
    if (const auto broken = proxy_core::SingboxLibraryLoader::openProblem()) {
      qDebug().noquote() << QStringLiteral("the engine library cannot be opened: ") + *broken;
      prompts(c)->error(QString::fromUtf8(kEngineMissing));
    } else {
      prompts(c)->error(QString::fromUtf8("协议无效或节点无效"));
    }
    vpnState(c)->markDisconnected();
    co_return;
  }

  // Connect only from disconnected: toggling a connection that is still
  // coming down would disconnect instead.
  const bool down = co_await waitForCoreDisconnected(c, kDisconnectWait);
  if (self->stale(generation)) co_return;
  if (!down) {
    vpnState(c)->markDisconnected();
    prompts(c)->snack(QString::fromUtf8("网络错误"));
    co_return;
  }
  auto core = c->notifier(proxy_core::connectionNotifierProvider);
  co_await core->toggleConnection();
  // After connecting: the connection does not wait for the clean-up.
  if (add.replacedId) co_await deleteReplacedProfile(c, *add.replacedId);
}

void VpnConnectionProvider::listenToActiveOutbound() {
  // Each connect passes here, and without the flag each would add a listener and repeat the log
  // line.
  if (listening_) return;
  listening_ = true;
  auto* c = container_;
  ref().listen(proxy_core::activeProxyNotifierProvider, [c](const rt::AsyncValue<proxy_core::ProxyItemEntity>*,
                                                            const rt::AsyncValue<proxy_core::ProxyItemEntity>& next) {
    const auto running = c->read(proxy_core::serviceRunningProvider);
    if (next.hasData() && running.hasData() && *running.valueOrNull())
      qDebug().noquote() << QString::fromUtf8("活跃代理监听 next") + next.valueOrNull()->toString();
  });
}

}  // namespace app
