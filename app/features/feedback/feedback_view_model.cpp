/*
 * Connects the feedback page to the providers that hold its data. User actions write to a
 * provider, and the listeners set up in the constructor copy the new value into the members and
 * signal the bindings, so the providers stay the one source of truth. Submitting runs as a
 * coroutine that reads the providers directly, posts the entry and shows its progress and failures
 * in dialogs.
 */
#include "app/features/feedback/feedback_view_model.h"

#include <QCoroTimer>
#include <chrono>

#include "app/core/network/dio_client_provider.h"
#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/feedback/feedback_submit.h"
#include "app/features/feedback/providers/feedback_images_provider.h"
#include "app/features/feedback/providers/feedback_provider.h"
#include "app/features/feedback/providers/feedback_upload.h"
#include "app/features/update/app_config.h"
#include "runtime/error_text.h"
#include "runtime/provider/provider.h"

namespace app {

namespace {

DialogRequest failureDialog(const QString& title, const QString& message, const QString& button) {
  DialogRequest request;
  request.title = title;
  request.message = message;
  request.actions = QStringList{button};
  request.component = QStringLiteral("FeedbackMessageDialog");
  return request;
}

}  // namespace

FeedbackViewModel::FeedbackViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  typeSub_ = c.listen(
      selectedFeedbackTypeProvider,
      [this](const auto*, const FeedbackType& next) {
        // The enum value doubles as the index into kFeedbackTypes, and so into typeLabels and
        // typeIcons: payment is 1 in all of them. Reordering one without the others would
        // highlight the wrong tile.
        const int index = static_cast<int>(next);
        if (index == selectedType_) return;
        selectedType_ = index;
        emit selectedTypeChanged();
      },
      true);
  contentSub_ = c.listen(
      feedbackContentProvider,
      [this](const auto*, const QString& next) {
        if (next == content_) return;
        content_ = next;
        emit contentChanged();
      },
      true);
  imagesSub_ = c.listen(
      feedbackImagesProvider,
      [this](const auto*, const QList<FeedbackImageItem>& next) {
        if (next == images_.items()) return;
        // The model is updated before the signal because counterText and hasImages read its row
        // count when their bindings run again.
        images_.setItems(next);
        emit imagesChanged();
      },
      true);
  // Whether screenshots can be attached follows the storage keys.
  configSub_ = c.listen(
      appConfigProvider,
      [this](const auto*, const rt::AsyncValue<std::optional<AppConfigModel>>& next) {
        // While the configuration loads, the last known answer stays, so the attach button does
        // not flicker during a reload. A finished load without data goes on as an empty
        // configuration.
        if (next.isLoading()) return;
        const std::optional<AppConfigModel> config =
            next.hasData() ? *next.valueOrNull() : std::optional<AppConfigModel>();
        const bool can = canAttachScreenshots(feedbackStorageConfig(config));
        if (can == canAttach_) return;
        canAttach_ = can;
        emit canAttachChanged();
      },
      true);
}

QStringList FeedbackViewModel::typeLabels() const {
  QStringList out;
  for (auto t : kFeedbackTypes) out.append(feedbackTypeLabel(t));
  return out;
}

QStringList FeedbackViewModel::typeIcons() const {
  QStringList out;
  for (auto t : kFeedbackTypes) out.append(feedbackTypeIcon(t));
  return out;
}

QString FeedbackViewModel::counterText() const {
  return QStringLiteral("%1/%2").arg(images_.rowCount()).arg(kMaxFeedbackImages);
}

QString FeedbackViewModel::attachText() const {
  return canAttach_ ? QStringLiteral("添加截图") : QStringLiteral("暂不支持上传截图");
}

void FeedbackViewModel::selectType(int index) {
  // The index comes from QML, so it is checked before it is used on the array; with three types, 0
  // to 2 pass and -1 or 3 is ignored.
  if (index < 0 || index >= static_cast<int>(std::size(kFeedbackTypes))) return;
  ViewScope::current().container().notifier(selectedFeedbackTypeProvider)->set(kFeedbackTypes[index]);
}

void FeedbackViewModel::setContent(const QString& text) {
  // content_ is not touched here; the listener updates it and skips the signal if the text is
  // unchanged.
  ViewScope::current().container().notifier(feedbackContentProvider)->set(text);
}

void FeedbackViewModel::addScreenshot() {
  // Checked again here, so a call from QML cannot start a pick while attaching is off.
  if (!canAttach_) return;
  rt::fireAndForget(addFeedbackScreenshot(ViewScope::current().container()));
}

void FeedbackViewModel::removeImage(int row) {
  ViewScope::current().container().notifier(feedbackImagesProvider)->removeAt(row);
}

void FeedbackViewModel::openHistory() { appRouter().push(QStringLiteral("/feedback-history")); }

// The flow receives this as a QPointer, which turns null if the page is destroyed while the
// request is still running.
void FeedbackViewModel::submit() { rt::fireAndForget(submitFlow(this)); }

rt::Task<void> FeedbackViewModel::submitFlow(QPointer<FeedbackViewModel> self) {
  auto& scope = ViewScope::current();
  // The view layer (and its container) may be gone when a wait ends.
  const auto scopeLeft = [at = &scope] { return !ViewScope::exists() || &ViewScope::current() != at; };
  auto& c = scope.container();
  const FeedbackType type = c.read(selectedFeedbackTypeProvider);
  // A copy taken before the waits below, so the body lists the pictures present when submit was
  // pressed, even if the list changes meanwhile.
  const QList<FeedbackImageItem> images = c.read(feedbackImagesProvider);
  for (const auto& image : images) {
    if (!image.uploading) continue;
    scope.snackBars().show(QStringLiteral("图片上传中，请稍后再试"), std::chrono::seconds(4));
    co_return;
  }
  // The field hands its last keystrokes over once it loses focus.
  co_await QCoro::sleepFor(std::chrono::milliseconds(16));
  if (!self || scopeLeft()) co_return;
  // Read only after the short wait so that it includes the last keystrokes. Trimming comes first,
  // so a text of spaces alone is refused as empty.
  const QString content = c.read(feedbackContentProvider).trimmed();
  if (content.isEmpty()) {
    auto ask = scope.dialogs().show(
        failureDialog(QStringLiteral("提交失败"), QStringLiteral("请输入问题描述"), QStringLiteral("知道了")));
    co_await ask;
    co_return;
  }

  DialogRequest progress;
  progress.message = QStringLiteral("正在提交...");
  // The user cannot dismiss this dialog, so the flow has to close it by its id on success and
  // failure alike.
  progress.dismissible = false;
  progress.component = QStringLiteral("FeedbackProgressDialog");
  const int progressId = scope.dialogs().open(std::move(progress));

  std::optional<ApiResponse<>> answer;
  QString error;
  try {
    DioClient* client = c.read(dioClientProvider);
    auto post =
        client->post(QStringLiteral("/api/feedback_commit"), nlohmann::json(feedbackCommitBody(type, content, images)));
    answer = co_await post;
  } catch (...) {
    // C++ does not allow co_await inside a catch handler, so the text is kept and the dialog is
    // shown further down. An answer still unset afterwards is what marks this case.
    error = rt::describeError(std::current_exception());
  }
  if (scopeLeft()) co_return;
  // Needs the scope but not the page: the progress dialog must go away even if the page was
  // destroyed during the request.
  scope.dialogs().close(progressId);
  if (!answer) {
    auto ask = scope.dialogs().show(failureDialog(QStringLiteral("网络错误"), error, QStringLiteral("关闭")));
    co_await ask;
    co_return;
  }
  // Both 0 and 200 mean success. Any other code, such as 500, shows the server's message, or a
  // general retry text when that message is empty.
  if (answer->errorCode != 0 && answer->errorCode != 200) {
    const QString msg = answer->msg.isEmpty() ? QStringLiteral("请稍后重试") : answer->msg;
    auto ask = scope.dialogs().show(failureDialog(QStringLiteral("提交失败"), msg, QStringLiteral("关闭")));
    co_await ask;
    co_return;
  }
  // Popping is tied to the page still existing; if the user already left it, a pop would remove
  // whichever page is on top now. The screenshots are cleared either way, because the entry has
  // been accepted.
  if (self) appRouter().pop();
  c.notifier(feedbackImagesProvider)->clearAll();
}

}  // namespace app
