#include "app/core/network/answer_body.h"

#include "runtime/json_reader.h"

namespace app {

std::optional<nlohmann::json> decodeAnswerBody(const QByteArray& bytes, const QString& contentType) {
  if (bytes.isEmpty()) return nlohmann::json(nullptr);
  // Servers send JSON as text/plain often enough: a body that holds a JSON
  // object is that object whatever the header says.
  const bool saysJson = contentType.isEmpty() || contentType.contains(QLatin1String("json"), Qt::CaseInsensitive);
  const auto text = rt::json_reader::view(bytes);
  if (rt::json_reader::nestsDeeperThan(text)) {
    if (saysJson) return std::nullopt;
  } else if (auto parsed = rt::json_reader::tryParse(text); parsed && (saysJson || parsed->is_object())) {
    return std::move(*parsed);
  }
  return nlohmann::json(QString::fromUtf8(bytes).toStdString());
}

}  // namespace app
