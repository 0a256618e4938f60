#include "app/core/network/answer_body.h"

#include "runtime/json_reader.h"

namespace app {

std::optional<nlohmann::json> decodeAnswerBody(const QByteArray& bytes, const QString& contentType) {
  if (bytes.isEmpty()) return nlohmann::json(nullptr);
  if (contentType.isEmpty() || contentType.contains(QLatin1String("json"), Qt::CaseInsensitive)) {
    const auto text = rt::json_reader::view(bytes);
    if (rt::json_reader::nestsDeeperThan(text)) return std::nullopt;
    if (auto parsed = rt::json_reader::tryParse(text)) return std::move(*parsed);
  }
  return nlohmann::json(QString::fromUtf8(bytes).toStdString());
}

}  // namespace app
