#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "app/features/feedback/models/feedback_model.h"
#include "runtime/provider/provider.h"

namespace app {

inline constexpr int kMaxFeedbackImages = 4;

// The picture file chooser: the path of the picked file, none when cancelled.
using ImagePicker = std::function<rt::Task<std::optional<QString>>()>;
rt::Task<std::optional<QString>> pickImageWithFileDialog();
inline const rt::Provider<ImagePicker> imagePickerProvider("imagePickerProvider", [](rt::Ref&) -> ImagePicker {
  return &pickImageWithFileDialog;
});

// The screenshots picked for the next feedback, kept while the page is
// closed (uploads go on) and emptied whenever the signed-in user changes.
class FeedbackImagesNotifier : public rt::Notifier<QList<FeedbackImageItem>> {
 public:
  QList<FeedbackImageItem> build() override;

  // Opens the chooser and appends the picked file (unless four are there);
  // the new item, or none.
  rt::Task<std::optional<FeedbackImageItem>> addSingleFromGallery();

  void markUploading(int index, bool value);
  void setUrl(int index, const QString& url);
  void removeAt(int index);
  void clearAll();

  // The same by the item's id; an id no longer in the list does nothing.
  void markUploadingById(quint64 id, bool value);
  void setUrlById(quint64 id, const QString& url);

 private:
  quint64 nextId_ = 1;
};

inline const rt::NotifierProvider<FeedbackImagesNotifier> feedbackImagesProvider("feedbackImagesProvider");

}  // namespace app
