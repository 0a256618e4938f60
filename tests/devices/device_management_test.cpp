#include <gtest/gtest.h>

#include "app/core/network/dio_client_provider.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/devices/device_management_view_model.h"
#include "app/features/devices/providers/device_list.h"
#include "devices/device_stand_in.h"
#include "runtime/provider/provider.h"
#include "runtime/settings.h"
#include "support/event_loop.h"
#include "support/qml/qml_screen_fixture.h"
#include "support/stand_in_suite.h"

using app::devices::DeviceList;
using app::devices::deviceListProvider;
using app::devices::DeviceManagementViewModel;
using app::devices::deviceRuleProvider;
using devices_test::serverDevices;
using devices_test::signIn;
using testing_support::drainEvents;

namespace {

std::string dump(const nlohmann::json& j) { return j.dump(); }

}  // namespace

// The page on this device ("qz_mine_1") of an account that is also signed
// in on a phone and a PC, against the stand-in server.
class DeviceManagementTest : public testing_support::StandInSuite<testing_support::QmlScreenFixture> {
 protected:
  void SetUp() override {
    StandInSuite::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before the server is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // signIn gives an empty string on success. The tests rely on the phone being listed before the
    // PC: index 0 is the phone and index 1 the PC.
    ASSERT_EQ(signIn(phone, QStringLiteral("qz_phone_2"), QStringLiteral("小米手机"), QStringLiteral("android")), "");
    ASSERT_EQ(signIn(pc, QStringLiteral("qz_pc_3"), QStringLiteral("办公室电脑"), QStringLiteral("windows")), "");
    ASSERT_EQ(signIn(mine, QStringLiteral("qz_mine_1"), QStringLiteral("我的 Mac"), QStringLiteral("macos")), "");
    // The page then sends its requests through the client signed in as qz_mine_1, so the server
    // sees them as coming from this device. The override has to be in place before open() loads
    // the page.
    overrides.push_back(app::dioClientProvider.overrideWithValue(&mine));
  }

  // Loads the page and waits until both the list and the rule have been answered, so tests can
  // check values at once. The result is null if the page has no such view model, and orders given
  // with force() must come before this call.
  DeviceManagementViewModel* open() {
    load("DeviceManagementScreen");
    auto* vm = object<DeviceManagementViewModel>("deviceManagementViewModel");
    if (vm) waitUntil([&] { return !vm->loading() && !vm->ruleLoading(); });
    return vm;
  }
  app::DialogHost& dialogs() { return scope().dialogs(); }
  // Presses the button `action` of the newest dialog once it is open.
  std::optional<app::DialogRequest> answerTop(int action) {
    // Returns an empty optional when no dialog opens in time. The request is fetched before it is
    // answered so that the caller can still check its texts. The action is an index into the
    // dialog's buttons: 0 is "取消", 1 the confirming one.
    if (!waitUntil([&] { return dialogs().count() > 0; })) return std::nullopt;
    const int id = dialogs().topId();
    auto request = dialogs().request(id);
    dialogs().answer(id, action);
    return request;
  }
  // Empty while no snack bar is showing, so a wait for a certain text simply goes on until it
  // appears.
  QString snack() { return scope().snackBars().showing() ? scope().snackBars().text() : QString(); }
  // Orders a set answer for a path. It is used up by one request, and the next one to that path is
  // answered normally, which the retry and rule tests depend on.
  void force(const nlohmann::json& order) {
    server().hook("POST", QStringLiteral("force"), QByteArray::fromStdString(order.dump()));
  }

  app::DioClient mine, phone, pc;
};

TEST_F(DeviceManagementTest, ShowsTheRuleThisDeviceAndTheOthers) {
  auto* vm = open();
  ASSERT_TRUE(vm);
  EXPECT_EQ(vm->errorText(), "");
  EXPECT_TRUE(vm->ruleText().contains(QStringLiteral("SVIP 会员 5 台"))) << vm->ruleText().toStdString();
  EXPECT_EQ(text(item("currentDeviceName")), "我的 Mac");
  // The sign-in happened just now, so only the first digits of the year can be fixed.
  EXPECT_TRUE(text(item("currentDeviceLastSeen")).startsWith(QStringLiteral("最近登录: 20")));
  EXPECT_EQ(vm->currentPlatform(), "macos");
  ASSERT_EQ(vm->otherCount(), 2);
  // The name is searched inside the row's own item, because every row has a child called
  // deviceItemName.
  EXPECT_EQ(text(item("deviceItem0")->findChild<QQuickItem*>("deviceItemName")), "小米手机");
  EXPECT_EQ(text(item("deviceItem1")->findChild<QQuickItem*>("deviceItemName")), "办公室电脑");
  EXPECT_TRUE(shown(item("logoutAllButton")));
}

TEST_F(DeviceManagementTest, RemovesOneDeviceAfterConfirmation) {
  auto* vm = open();
  ASSERT_TRUE(vm && vm->otherCount() == 2);
  click(item("deviceItem0")->findChild<QQuickItem*>("deviceItemRemove"));
  // "取消" leaves everything as it was.
  auto request = answerTop(0);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->title, "删除设备");
  EXPECT_EQ(request->message, "确定要删除设备 \"小米手机\" 吗？");
  EXPECT_EQ(request->actions, (QStringList{"取消", "删除"}));
  // Lets queued work run first, so that a removal started in spite of "取消" would show in the
  // count.
  drainEvents();
  EXPECT_EQ(vm->otherCount(), 2);

  vm->removeDevice(0);
  ASSERT_TRUE(answerTop(1));
  // The confirmation is gone by now and the progress dialog is the one that is open. It cannot be
  // dismissed, so it has to be closed by the code when the request ends, which the later count of
  // 0 checks.
  ASSERT_TRUE(waitUntil([&] { return dialogs().count() == 1; }));
  const auto progress = dialogs().request(dialogs().topId());
  EXPECT_EQ(progress->message, "正在删除设备...");
  EXPECT_FALSE(progress->dismissible);
  ASSERT_TRUE(waitUntil([&] { return snack() == "已删除设备 \"小米手机\""; })) << snack().toStdString();
  EXPECT_EQ(dialogs().count(), 0);
  EXPECT_EQ(vm->otherCount(), 1);
  EXPECT_EQ(serverDevices(mine).size(), 2u);
  // The removed phone is signed out.
  EXPECT_EQ(testing_support::await(phone.get(QStringLiteral("/api/get_userinfo"))).errorCode, 401);
}

TEST_F(DeviceManagementTest, AFailedRemovalKeepsTheDevice) {
  auto* vm = open();
  ASSERT_TRUE(vm && vm->otherCount() == 2);
  force({{"path", "/api/revoke_device"}, {"code", 500}});
  vm->removeDevice(1);
  ASSERT_TRUE(answerTop(1));
  ASSERT_TRUE(waitUntil([&] { return snack() == "删除失败，请稍后重试"; })) << snack().toStdString();
  EXPECT_EQ(scope().snackBars().color(), QColor(0xDC, 0x26, 0x26));
  EXPECT_EQ(dialogs().count(), 0);
  EXPECT_EQ(vm->otherCount(), 2);
  // The ordered failure took the place of the real removal, so the server still lists all three
  // devices, as the page does.
  EXPECT_EQ(serverDevices(mine).size(), 3u);
}

TEST_F(DeviceManagementTest, LogoutAllRemovesEveryOtherDeviceAndKeepsThisOne) {
  auto* vm = open();
  ASSERT_TRUE(vm && vm->otherCount() == 2);
  click(item("logoutAllButton"));
  const auto request = answerTop(1);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->title, "退出所有设备");
  EXPECT_EQ(request->message, "确定要退出所有其他设备吗？这将影响 2 台设备。");
  EXPECT_EQ(request->actions, (QStringList{"取消", "确定"}));
  ASSERT_TRUE(waitUntil([&] { return snack() == "已退出 2 台设备"; })) << snack().toStdString();
  EXPECT_EQ(scope().snackBars().color(), QColor(0x16, 0xA3, 0x4A));
  EXPECT_EQ(vm->otherCount(), 0);
  // With no other device left there is nothing to sign out, so both the button and the list
  // disappear.
  EXPECT_FALSE(shown(item("logoutAllButton")));
  EXPECT_FALSE(shown(item("otherDeviceList")));
  // Asks the server as well, since a count of 0 in the view model could also come from merely
  // clearing the list.
  const auto left = serverDevices(mine);
  ASSERT_EQ(left.size(), 1u) << dump(left);
  EXPECT_EQ(left[0]["device_id"], "qz_mine_1");
}

// The server marks no item as this device: the one with this device's id
// is taken as current, so "退出所有设备" still spares it.
TEST_F(DeviceManagementTest, WithoutAMarkThisDeviceIsFoundByItsId) {
  auto items = serverDevices(mine);
  ASSERT_EQ(items.size(), 3u);
  // Starts from the server's real list, so the ids stay valid and the removals that follow act on
  // existing devices.
  for (auto& d : items) d.erase("is_self");
  force({{"path", "/api/device_list"}, {"code", 0}, {"data", items}});
  auto* vm = open();
  ASSERT_TRUE(vm);
  EXPECT_EQ(vm->currentName(), "我的 Mac");
  ASSERT_EQ(vm->otherCount(), 2);
  vm->logoutAll();
  ASSERT_TRUE(answerTop(1));
  ASSERT_TRUE(waitUntil([&] { return snack() == "已退出 2 台设备"; })) << snack().toStdString();
  EXPECT_EQ(serverDevices(mine).size(), 1u);
}

// Nothing tells which item is this device: single removals only.
TEST_F(DeviceManagementTest, WithoutACurrentItemNothingIsRemovedAllAtOnce) {
  auto items = serverDevices(mine);
  // Takes away both ways of finding this device, the mark and the matching id, so all three items
  // count as others.
  for (auto& d : items) {
    d.erase("is_self");
    d["device_id"] = "elsewhere";
  }
  force({{"path", "/api/device_list"}, {"code", 0}, {"data", items}});
  auto* vm = open();
  ASSERT_TRUE(vm);
  EXPECT_EQ(text(item("currentDeviceName")), "未知设备");
  EXPECT_EQ(text(item("currentDeviceLastSeen")), "最近登录: --");
  EXPECT_EQ(vm->otherCount(), 3);
  EXPECT_FALSE(shown(item("logoutAllButton")));
  // The button is hidden, so the method is called directly. It must not even open a dialog, since
  // confirming would sign this device out too.
  vm->logoutAll();
  drainEvents();
  EXPECT_EQ(dialogs().count(), 0);
  auto list = container().notifier(deviceListProvider);
  // The provider refuses by itself as well: it reports 0 removed devices, and the server list
  // below stays at three.
  EXPECT_EQ(testing_support::await(list->revokeAllOtherDevices()), 0);
  EXPECT_EQ(serverDevices(mine).size(), 3u);
}

TEST_F(DeviceManagementTest, AForeignDeviceIsRefusedByTheServer) {
  app::DioClient stranger;
  ASSERT_EQ(signIn(stranger, QStringLiteral("qz_stranger_4"), QStringLiteral("别人的手机"), QStringLiteral("ios"), {}),
            "");
  const auto theirs = serverDevices(stranger);
  // One device in the list shows that the stranger belongs to another account.
  ASSERT_EQ(theirs.size(), 1u);
  const QString foreignId = QString::fromStdString(theirs[0]["id"].dump());

  auto* vm = open();
  ASSERT_TRUE(vm && vm->otherCount() == 2);
  auto list = container().notifier(deviceListProvider);
  // The page never lists a foreign device, so the request is made through the provider. The
  // refusal comes back as false and leaves both lists unchanged.
  EXPECT_FALSE(testing_support::await(list->revokeDevice(foreignId)));
  EXPECT_EQ(vm->otherCount(), 2);
  EXPECT_EQ(serverDevices(stranger).size(), 1u);
}

TEST_F(DeviceManagementTest, AFailedListShowsTheFailureWithRetry) {
  force({{"path", "/api/device_list"}, {"code", 500}, {"msg", "服务器繁忙"}});
  auto* vm = open();
  ASSERT_TRUE(vm);
  // The server's own message follows the fixed prefix. An empty message is replaced by a general
  // text, as the rule test shows.
  EXPECT_EQ(vm->errorText(), "加载设备失败: 服务器繁忙");
  EXPECT_TRUE(shown(item("deviceListError")));
  EXPECT_FALSE(shown(item("currentDeviceWaiting")));
  EXPECT_FALSE(shown(item("currentDeviceCard")));
  // The ordered failure is spent, so the retry gets the real list and has to clear the error text.
  click(item("deviceListRetry"));
  ASSERT_TRUE(waitUntil([&] { return !vm->loading() && vm->otherCount() == 2; }));
  EXPECT_EQ(vm->errorText(), "");
  EXPECT_TRUE(shown(item("currentDeviceCard")));
}

TEST_F(DeviceManagementTest, AFailedRuleIsShownAndAskedAgainOnTheNextOpening) {
  force({{"path", "/api/device_rule"}, {"code", 500}, {"msg", ""}});
  auto* vm = open();
  ASSERT_TRUE(vm);
  // A failed rule leaves the page usable: its error has its own text, apart from the one for the
  // list.
  EXPECT_EQ(vm->ruleError(), "Exception: 加载设备限制失败");
  EXPECT_EQ(text(item("deviceLimitError")), "Exception: 加载设备限制失败");
  // The next opening of the page in the same container asks again.
  DeviceManagementViewModel again;
  ASSERT_TRUE(waitUntil([&] { return !again.ruleLoading(); }));
  EXPECT_EQ(again.ruleError(), "");
  EXPECT_TRUE(again.ruleText().contains(QStringLiteral("设备")));
  // Its list request ends before the client goes (no frame left suspended).
  EXPECT_TRUE(waitUntil([&] { return !again.loading(); }));
}

TEST_F(DeviceManagementTest, TheRuleIsKeptForTheContainerAndAnEmptyRuleReadsLoading) {
  force({{"path", "/api/device_rule"}, {"code", 0}, {"data", {{"value", ""}}}});
  auto* vm = open();
  ASSERT_TRUE(vm);
  EXPECT_EQ(text(item("deviceLimitText")), "加载中...");
  DeviceManagementViewModel again;
  drainEvents();
  // Nothing was waited for beyond queued events, so the rule came from the container. A new
  // request would have met the normal answer, and the text below would be the real rule.
  EXPECT_FALSE(again.ruleLoading());
  EXPECT_EQ(again.ruleText(), "加载中...");
  EXPECT_TRUE(waitUntil([&] { return !again.loading(); }));
}

// The list is dropped with the page: the next visit starts empty.
TEST(DeviceListLifetimeTest, RemoveDeviceDropsEveryItemWithThatId) {
  rt::ProviderContainer c;
  // Keeps the provider alive for the whole test. Without a holder the list may be dropped, and the
  // items set below would go with it.
  auto hold = c.hold(deviceListProvider);
  auto list = c.notifier(deviceListProvider);
  const auto items = nlohmann::json::parse(R"([{"id": "1"}, {"id": "2"}, {"id": "1"}])");
  // Sets the state directly, so no request is made and no server is needed.
  list->setState(DeviceList::parseItems(items, {}, QDateTime::currentDateTime()));
  list->removeDevice(QStringLiteral("1"));
  // Both items with id "1" are gone, not just the first match, and "2" is left.
  ASSERT_EQ(c.read(deviceListProvider).size(), 1);
  EXPECT_EQ(c.read(deviceListProvider)[0].id, "2");
}
