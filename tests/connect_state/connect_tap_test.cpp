/*
 * Two decisions are checked as tables: what a press of the connect button does, and which step the
 * mirror takes for a core status. Each row wraps a status as data, loading or error, with or
 * without an earlier value, and compares the answer of the function under test. The checks do not
 * stop at a mismatch, so one run names all the rows that differ.
 */
#include <gtest/gtest.h>

#include "app/features/connect/state/connect_tap.h"
#include "app/features/connect/state/status_mirror.h"

using app::ConnectTapAction;
using app::MirrorStep;
using Status = proxy_core::ConnectionStatus;
using Async = rt::AsyncValue<Status>;

namespace {
std::exception_ptr failure() { return std::make_exception_ptr(std::runtime_error("engine gone")); }
// This is data, unlike an error made from failure(): the core did report "disconnected" and added
// a reason. Both tables expect the same answer for it as for a plain disconnect.
const Status kFailed = Status::disconnected(proxy_core::ConnectionFailure::unexpected(QStringLiteral("x")));
}  // namespace

// The one table of a press: the core's status first, then the VPN state.
TEST(ConnectTapTest, TheCoreDecidesFirstThenTheVpnState) {
  using V = app::VpnStatus;
  // An error starts the flow even when the earlier status was connected, so a press does not go by
  // the old value. When the core is disconnected the VPN state picks the action: disconnected
  // connects, connecting stops and then connects, disconnecting waits for the stop and then
  // connects, connected only stops.
  struct Case {
    const char* name;
    Async status;
    V vpn;
    // Decides between disconnect and reconnect when the core is connected. The disconnected and
    // the loading rows give the same answer for both values.
    bool changed;
    ConnectTapAction expected;
  } cases[] = {
      {"failure", Async::error(failure()), V::disconnected, false, ConnectTapAction::connectFlow},
      {"failure after connected", Async::error(failure(), Status::connected()), V::disconnected, true,
       ConnectTapAction::connectFlow},
      {"no status yet", Async::loading(), V::disconnected, false, ConnectTapAction::none},
      {"no status yet, options changed", Async::loading(), V::disconnected, true, ConnectTapAction::none},
      {"disconnected", Async::data(Status::disconnected()), V::disconnected, false, ConnectTapAction::connectFlow},
      {"disconnected, options changed", Async::data(Status::disconnected()), V::disconnected, true,
       ConnectTapAction::connectFlow},
      {"disconnected with a failure", Async::data(kFailed), V::disconnected, false, ConnectTapAction::connectFlow},
      {"connected", Async::data(Status::connected()), V::connected, false, ConnectTapAction::disconnect},
      {"connected, options changed", Async::data(Status::connected()), V::connected, true, ConnectTapAction::reconnect},
      {"connected while the flow says connecting", Async::data(Status::connected()), V::connecting, false,
       ConnectTapAction::disconnect},
      {"connecting", Async::data(Status::connecting()), V::connecting, true, ConnectTapAction::none},
      {"disconnecting", Async::data(Status::disconnecting()), V::disconnecting, false, ConnectTapAction::none},
      // The core is down while the flow is on its way or stopping.
      {"flow preparing", Async::data(Status::disconnected()), V::connecting, false, ConnectTapAction::stopThenConnect},
      {"flow stopping", Async::data(Status::disconnected()), V::disconnecting, false,
       ConnectTapAction::awaitStopThenConnect},
      {"state still connected", Async::data(Status::disconnected()), V::connected, false, ConnectTapAction::stop},
  };
  for (const auto& c : cases) EXPECT_EQ(app::connectTapAction(c.status, c.vpn, c.changed), c.expected) << c.name;
}

// Unlike a press, the mirror goes by the status that a loading or error value still carries:
// loading after connected gives markConnected. With nothing carried the two part ways, as loading
// counts as disconnected and an error gives no step at all.
TEST(StatusMirrorTest, Mapping) {
  struct Case {
    const char* name;
    Async status;
    std::optional<MirrorStep> expected;
  } cases[] = {
      {"connecting", Async::data(Status::connecting()), MirrorStep::setConnecting},
      {"connected", Async::data(Status::connected()), MirrorStep::markConnected},
      {"disconnecting", Async::data(Status::disconnecting()), MirrorStep::setDisconnecting},
      {"disconnected", Async::data(Status::disconnected()), MirrorStep::markDisconnected},
      {"disconnected with a failure", Async::data(kFailed), MirrorStep::markDisconnected},
      {"no status yet", Async::loading(), MirrorStep::markDisconnected},
      {"load after connected", Async::loading(Status::connected()), MirrorStep::markConnected},
      {"failure after connecting", Async::error(failure(), Status::connecting()), MirrorStep::setConnecting},
      {"failure without an earlier status", Async::error(failure()), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(app::mirrorStepFor(c.status), c.expected) << c.name;
}
