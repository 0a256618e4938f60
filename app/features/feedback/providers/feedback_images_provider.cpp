/*
 * Keeps the list of picked screenshots for the signed-in user and lets them choose files. Each
 * change copies the list, edits the copy and publishes it through setState, which is how listeners
 * learn of it. Uploads address items by id, and the id methods look up the current index and pass
 * it to the index methods.
 */
#include "app/features/feedback/providers/feedback_images_provider.h"

#include <QCoroSignal>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include "app/features/auth/state/auth.h"
#include "runtime/error_text.h"

namespace app {

namespace {
// Who is signed in, as far as the screenshots care.
std::optional<QString> signedInId(const AuthState& state) {
  // Being logged in without a loaded user counts as signed out.
  if (!state.isLoggedIn || !state.user) return std::nullopt;
  return state.user->id;
}
}  // namespace

rt::Task<std::optional<QString>> pickImageWithFileDialog() {
  // Deleted here, not on close: the answer is read after the dialog closed.
  QPointer<QFileDialog> dialog = new QFileDialog(nullptr, QStringLiteral("选择图片"));
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter(QStringLiteral("图片 (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic)"));
  // Opens without blocking; the coroutine is suspended until finished delivers the result, while
  // the rest of the app keeps running.
  dialog->open();
  const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
  // The dialog can be destroyed during the wait, and the pointer is then null.
  if (!dialog) co_return std::nullopt;
  const QStringList files = dialog->selectedFiles();
  dialog->deleteLater();
  if (result != QDialog::Accepted || files.isEmpty()) co_return std::nullopt;
  co_return files.first();
}

QList<FeedbackImageItem> FeedbackImagesNotifier::build() {
  // One user's pictures must never go out with another's feedback.
  ref().listen(authProvider, [this](const AuthState* previous, const AuthState& next) {
    // Compares ids, so other changes to the auth state leave the pictures alone. Signing in,
    // signing out and switching accounts all count as a change of user.
    if (previous && signedInId(*previous) != signedInId(next) && !state().isEmpty()) clearAll();
  });
  return {};
}

rt::Task<std::optional<FeedbackImageItem>> FeedbackImagesNotifier::addSingleFromGallery() {
  // Taken before the wait so that the code below can ask whether the notifier is still mounted
  // before it touches the state.
  auto self = this->self<FeedbackImagesNotifier>();
  std::optional<QString> path;
  try {
    const ImagePicker pick = ref().read(imagePickerProvider);
    auto picking = pick();
    path = co_await picking;
  } catch (...) {
    qDebug().noquote() << QStringLiteral("pickImage error: ") + rt::describeError(std::current_exception());
    co_return std::nullopt;
  }
  if (!path || !self->mounted()) co_return std::nullopt;
  // The limit is tested after the pick because the list may have grown while the dialog was open.
  if (state().size() >= kMaxFeedbackImages) co_return std::nullopt;
  FeedbackImageItem item;
  // Ids are not reused, not even after clearAll, so a late upload of a removed picture cannot
  // match a newer one.
  item.id = nextId_++;
  item.filePath = *path;
  item.fileName = QFileInfo(*path).fileName();
  auto list = state();
  list.append(item);
  setState(std::move(list));
  co_return item;
}

void FeedbackImagesNotifier::markUploading(int index, bool value) {
  if (index < 0 || index >= state().size()) return;
  auto list = state();
  // The address is not passed, so an item keeps the one it has.
  list[index] = list[index].copyWith(value);
  setState(std::move(list));
}

void FeedbackImagesNotifier::setUrl(int index, const QString& url) {
  if (index < 0 || index >= state().size()) return;
  auto list = state();
  // Storing the address also ends the uploading state, in one state change.
  list[index] = list[index].copyWith(false, url);
  setState(std::move(list));
}

void FeedbackImagesNotifier::removeAt(int index) {
  if (index < 0 || index >= state().size()) return;
  auto list = state();
  list.removeAt(index);
  setState(std::move(list));
}

void FeedbackImagesNotifier::clearAll() { setState({}); }

namespace {
int indexOf(const QList<FeedbackImageItem>& list, quint64 id) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i].id == id) return i;
  // The index methods ignore a negative index, so an upload that finishes after its picture was
  // removed changes nothing.
  return -1;
}
}  // namespace

void FeedbackImagesNotifier::markUploadingById(quint64 id, bool value) { markUploading(indexOf(state(), id), value); }

void FeedbackImagesNotifier::setUrlById(quint64 id, const QString& url) { setUrl(indexOf(state(), id), url); }

}  // namespace app
