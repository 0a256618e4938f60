#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// An answer's body as the steps see it: the decoded JSON when the answer is
// JSON (or says nothing of its type), or when another type carries a JSON
// object or list; its text otherwise, null when it is empty; none when it is
// JSON nested deeper than any real answer.
std::optional<nlohmann::json> decodeAnswerBody(const QByteArray& bytes, const QString& contentType);

}  // namespace app
