#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include "app/features/feedback/models/feedback_model.h"

namespace app {

// The body of "/api/feedback_commit": the type's label, the text, and the
// uploaded addresses (in list order) as the JSON text of a list, only
// when there is at least one.
nlohmann::ordered_json feedbackCommitBody(FeedbackType type, const QString& content,
                                          const QList<FeedbackImageItem>& images);

}  // namespace app
