#pragma once

#include <QString>
#include <optional>

namespace app {

// The problem kinds a user can report; the label is what the server gets.
enum class FeedbackType { connection, payment, other };

inline constexpr FeedbackType kFeedbackTypes[] = {FeedbackType::connection, FeedbackType::payment, FeedbackType::other};

QString feedbackTypeLabel(FeedbackType type);
QString feedbackTypeIcon(FeedbackType type);
QString feedbackTypeName(FeedbackType type);  // "FeedbackType.connection"

// One picked screenshot. `id` is unique per pick, so an upload finds its
// own item again even after others were removed in front of it.
struct FeedbackImageItem {
  quint64 id = 0;
  QString filePath;
  QString fileName;
  bool uploading = false;
  std::optional<QString> url;

  bool operator==(const FeedbackImageItem&) const = default;

  // `url` is replaced only when a new one is given.
  FeedbackImageItem copyWith(bool uploading, std::optional<QString> url = std::nullopt) const;
};

}  // namespace app
