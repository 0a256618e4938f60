/*
 * Maps each feedback type to its label, icon name and debug name, and makes changed copies of
 * image items. The label is more than display text, since feedbackCommitBody sends it as the type.
 */
#include "app/features/feedback/models/feedback_model.h"

namespace app {

QString feedbackTypeLabel(FeedbackType type) {
  switch (type) {
    case FeedbackType::connection:
      return QStringLiteral("连接问题");
    case FeedbackType::payment:
      return QStringLiteral("充值问题");
    case FeedbackType::other:
      return QStringLiteral("其他问题");
  }
  // Reached only for a value outside the enum. The switch has no default, so compilers can warn
  // when a new type lacks a case.
  return {};
}

QString feedbackTypeIcon(FeedbackType type) {
  switch (type) {
    case FeedbackType::connection:
      return QStringLiteral("wifi_off");
    case FeedbackType::payment:
      return QStringLiteral("credit_card");
    case FeedbackType::other:
      return QStringLiteral("keyboard_control");
  }
  return {};
}

QString feedbackTypeName(FeedbackType type) {
  switch (type) {
    case FeedbackType::connection:
      return QStringLiteral("FeedbackType.connection");
    case FeedbackType::payment:
      return QStringLiteral("FeedbackType.payment");
    case FeedbackType::other:
      return QStringLiteral("FeedbackType.other");
  }
  return {};
}

FeedbackImageItem FeedbackImageItem::copyWith(bool uploading, std::optional<QString> url) const {
  FeedbackImageItem copy = *this;
  copy.uploading = uploading;
  // Leaving url out keeps the old address, so changing the upload flag does not lose it. It also
  // means this call cannot remove an address.
  if (url) copy.url = std::move(url);
  return copy;
}

}  // namespace app
