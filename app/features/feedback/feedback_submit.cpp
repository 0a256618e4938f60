/*
 * Builds the request body for a feedback entry from its type, text and images.
 */
#include "app/features/feedback/feedback_submit.h"

namespace app {

nlohmann::ordered_json feedbackCommitBody(FeedbackType type, const QString& content,
                                          const QList<FeedbackImageItem>& images) {
  nlohmann::ordered_json body;
  body["type"] = feedbackTypeLabel(type).toStdString();
  body["content"] = content.toStdString();
  nlohmann::json urls = nlohmann::json::array();
  for (const auto& image : images)
    if (image.url && !image.url->isEmpty()) urls.push_back(image.url->toStdString());
  // Dumped to a string, not nested: addresses a and b are sent as the text ["a","b"], which
  // _parseUrls can read back.
  if (!urls.empty()) body["img_url"] = urls.dump();
  return body;
}

}  // namespace app
