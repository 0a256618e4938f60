#include "app/core/network/answer_body.h"

#include "runtime/json_reader.h"

namespace app {

std::optional<nlohmann::json> decodeAnswerBody(const QByteArray& bytes, const QString& contentType) {
  if (bytes.isEmpty()) return nlohmann::json(nullptr);
  const auto text = rt::json_reader::view(bytes);
  if (contentType.isEmpty() || contentType.contains(QLatin1String("json"), Qt::CaseInsensitive)) {
    if (rt::json_reader::nestsDeeperThan(text)) return std::nullopt;
    if (auto parsed = rt::json_reader::tryParse(text)) return std::move(*parsed);
  } else if (!rt::json_reader::nestsDeeperThan(text)) {
    // Servers label JSON as text/plain often enough: an object or a list in
    // the body is JSON whatever the header says.
    if (auto parsed = rt::json_reader::tryParse(text); parsed && (parsed->is_object() || parsed->is_array()))
      return std::move(*parsed);
  }
  return nlohmann::json(QString::fromUtf8(bytes).toStdString());
}

}  // namespace app
