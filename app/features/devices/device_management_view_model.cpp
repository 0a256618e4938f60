/*
 * Mirrors the device list and the device-limit text into the page's properties, and runs removals
 * behind confirmation dialogs. Provider changes arrive through applyList() and applyRule(), which
 * emit only when something differs, while the list's loading flag and error come from fetchFlow().
 * The removal flows do not edit the rows themselves: they call the DeviceList notifier, and its
 * new state comes back through the subscription. After an await, each flow checks that what it
 * uses next still exists.
 */
#include "app/features/devices/device_management_view_model.h"

#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "runtime/provider/provider.h"

namespace app::devices {

namespace {

const QColor kFailureRed{0xDC, 0x26, 0x26};
const QColor kSuccessGreen{0x16, 0xA3, 0x4A};

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

DialogRequest confirmRequest(QString title, QString message, QString confirm) {
  DialogRequest r;
  r.title = std::move(title);
  r.message = std::move(message);
  // Cancel stands first, so action 1 is the confirmation that both removal flows test for.
  r.actions = {QStringLiteral("取消"), std::move(confirm)};
  r.component = QStringLiteral("DeviceConfirmDialog");
  return r;
}

DialogRequest progressRequest(QString message) {
  DialogRequest r;
  r.message = std::move(message);
  // The user cannot close this dialog, so the flow that opens it has to close it by the number
  // that open() returned.
  r.dismissible = false;
  r.component = QStringLiteral("ProgressDialog");
  return r;
}

}  // namespace

DeviceManagementViewModel::DeviceManagementViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  // The rule is kept for the container's life, but a failure is not: this
  // opening asks again.
  if (c.exists(deviceRuleProvider) && c.read(deviceRuleProvider).hasError()) c.invalidate(deviceRuleProvider);
  ruleSub_ = c.listen(
      deviceRuleProvider, [this](const auto*, const rt::AsyncValue<QString>& next) { applyRule(next); }, true);
  // Subscribed before the fetch starts, because the list provider is disposed of automatically
  // once nothing uses it.
  listSub_ = c.listen(
      deviceListProvider, [this](const auto*, const QList<DeviceModel>& next) { applyList(next); }, true);
  list_ = c.notifier(deviceListProvider);
  // Applying a list that is already shown costs nothing, as applyList() returns early when nothing
  // differs.
  applyList(c.read(deviceListProvider));
  rt::fireAndForget(fetchFlow(this));
}

DeviceManagementViewModel::~DeviceManagementViewModel() = default;

QString DeviceManagementViewModel::currentName() const {
  return current_ ? current_->name : QStringLiteral("未知设备");
}

QString DeviceManagementViewModel::currentLastSeen() const {
  return current_ ? lastSeenLine(current_->lastSeenAt) : QStringLiteral("最近登录: --");
}

QString DeviceManagementViewModel::currentPlatform() const {
  return current_ ? devicePlatformName(current_->platform) : QStringLiteral("unknown");
}

void DeviceManagementViewModel::applyList(const QList<DeviceModel>& devices) {
  std::optional<DeviceModel> current;
  QList<DeviceModel> others;
  for (const auto& d : devices) {
    if (d.isCurrentDevice) {
      // The first device marked current wins. A second marked one is dropped from the page, not
      // listed among the others, so it cannot be removed from there.
      if (!current) current = d;
    } else {
      others.push_back(d);
    }
  }
  if (current == current_ && others == others_.devices()) return;
  current_ = std::move(current);
  others_.setDevices(std::move(others));
  emit listChanged();
}

void DeviceManagementViewModel::applyRule(const rt::AsyncValue<QString>& rule) {
  const bool loading = rule.isLoading();
  const QString error = rule.hasError() ? QStringLiteral("Exception: ") + rule.errorText() : QString();
  QString text;
  // A rule that arrived but is empty shows the placeholder, while a rule without data leaves the
  // text empty for the loading or error display.
  if (rule.hasData()) text = rule.valueOrNull()->isEmpty() ? QStringLiteral("加载中...") : *rule.valueOrNull();
  if (loading == ruleLoading_ && error == ruleError_ && text == ruleText_) return;
  ruleLoading_ = loading;
  ruleError_ = error;
  ruleText_ = text;
  emit ruleChanged();
}

void DeviceManagementViewModel::setLoading(bool loading, const QString& error) {
  // The members start as loading without an error, so the first fetch's setLoading(true, {}) emits
  // nothing.
  if (loading == loading_ && error == errorText_) return;
  loading_ = loading;
  errorText_ = error;
  emit listChanged();
}

void DeviceManagementViewModel::retry() {
  if (loading_) return;
  auto& c = ViewScope::current().container();
  // Only a failed rule is dropped and asked for again; one that loaded is kept.
  if (c.read(deviceRuleProvider).hasError()) c.invalidate(deviceRuleProvider);
  rt::fireAndForget(fetchFlow(this));
}

rt::Task<void> DeviceManagementViewModel::fetchFlow(QPointer<DeviceManagementViewModel> self) {
  self->setLoading(true, {});
  auto fetch = self->list_->fetch();
  const auto failure = co_await fetch;
  if (!self) co_return;
  self->setLoading(false, failure ? QStringLiteral("加载设备失败: ") + *failure : QString());
}

void DeviceManagementViewModel::removeDevice(int row) {
  if (row < 0 || row >= otherCount()) return;
  // The device is copied into the coroutine because the rows may change while the question is
  // open: by the time of the answer, row 2 could be another device.
  rt::fireAndForget(removeFlow(this, others_.devices().at(row)));
}

rt::Task<void> DeviceManagementViewModel::removeFlow(QPointer<DeviceManagementViewModel> self, DeviceModel device) {
  auto ask = ViewScope::current().dialogs().show(confirmRequest(
      QStringLiteral("删除设备"), QStringLiteral("确定要删除设备 ") + quoted(device.name) + QStringLiteral(" 吗？"),
      QStringLiteral("删除")));
  const DialogAnswer answer = co_await ask;
  if (!self || answer.action != 1) co_return;
  auto& dialogs = ViewScope::current().dialogs();
  const int progress = dialogs.open(progressRequest(QStringLiteral("正在删除设备...")));
  // This shared pointer keeps the notifier alive during the request, even if the page and its own
  // pointer go away.
  std::shared_ptr<DeviceList> list = self->list_;
  auto revoke = list->revokeDevice(device.id);
  const bool removed = co_await revoke;
  // Tests the scope and not self: when only the page has closed, the progress dialog still has to
  // be closed and the result shown.
  if (!ViewScope::exists()) co_return;
  auto& scope = ViewScope::current();
  if (scope.dialogs().isOpen(progress)) scope.dialogs().close(progress);
  if (removed)
    scope.snackBars().show(QStringLiteral("已删除设备 ") + quoted(device.name));
  else
    scope.snackBars().show(QStringLiteral("删除失败，请稍后重试"), SnackBarHost::kDefaultDuration, kFailureRed);
}

void DeviceManagementViewModel::logoutAll() {
  if (!showLogoutAll()) return;
  // The count serves the question's text only. The removal works on the list as it stands after
  // the confirmation, so the number reported at the end can differ.
  rt::fireAndForget(logoutAllFlow(this, otherCount()));
}

rt::Task<void> DeviceManagementViewModel::logoutAllFlow(QPointer<DeviceManagementViewModel> self, int count) {
  auto ask = ViewScope::current().dialogs().show(confirmRequest(
      QStringLiteral("退出所有设备"),
      QStringLiteral("确定要退出所有其他设备吗？这将影响 ") + QString::number(count) + QStringLiteral(" 台设备。"),
      QStringLiteral("确定")));
  const DialogAnswer answer = co_await ask;
  if (!self || answer.action != 1) co_return;
  auto& dialogs = ViewScope::current().dialogs();
  const int progress = dialogs.open(progressRequest(QStringLiteral("正在退出设备...")));
  std::shared_ptr<DeviceList> list = self->list_;
  auto revoke = list->revokeAllOtherDevices();
  const int removed = co_await revoke;
  if (!ViewScope::exists()) co_return;
  auto& scope = ViewScope::current();
  if (scope.dialogs().isOpen(progress)) scope.dialogs().close(progress);
  // Counts the devices that were really removed: with three others and one refusal, the message
  // says 2.
  scope.snackBars().show(QStringLiteral("已退出 ") + QString::number(removed) + QStringLiteral(" 台设备"),
                         SnackBarHost::kDefaultDuration, kSuccessGreen);
}

}  // namespace app::devices
