/*
 * Parses the engine's status messages into SingboxStatus and prints the result. fromMessage
 * decodes the bytes and hands the JSON to fromEvent, which picks the state by its exact,
 * case-sensitive name. Anything that is not a known state ends in an error.
 */
#include "proxy_core/singbox/model/singbox_status.h"

#include "proxy_core/singbox/model/json_text.h"
#include "runtime/error_text.h"
#include "runtime/json_reader.h"

namespace proxy_core {

namespace {

bool textOrNull(const nlohmann::json& v) { return v.is_string() || v.is_null(); }

// Both sides are lowered because the table names have mixed case: "StartService" matches
// startService. Null or an unlisted name gives no alert.
std::optional<SingboxAlert> alertFrom(const nlohmann::json& v) {
  if (!v.is_string()) return std::nullopt;
  const QString wanted = QString::fromStdString(v.get<std::string>()).toLower();
  for (const auto& e : EnumInfo<SingboxAlert>::entries)
    if (QString::fromLatin1(e.name).toLower() == wanted) return e.value;
  return std::nullopt;
}

}  // namespace

SingboxStatus SingboxStatus::fromEvent(const nlohmann::json& event) {
  const auto status = event.is_object() ? event.find("status") : event.end();
  if (event.is_object() && status != event.end() && status->is_string()) {
    const std::string s = status->get<std::string>();
    if (s == "Stopped") {
      const auto alert = event.find("alert");
      const auto message = event.find("message");
      // The details count only as a pair: both keys must be present and each must be a text or
      // null. With "alert" alone, or a "message" of 5, the result is a plain stopped status with
      // neither. An unlisted alert still keeps its message.
      if (alert != event.end() && message != event.end() && textOrNull(*alert) && textOrNull(*message)) {
        std::optional<QString> text;
        if (message->is_string()) text = QString::fromStdString(message->get<std::string>());
        return stopped(alertFrom(*alert), text);
      }
      return stopped();
    }
    if (s == "Starting") return starting();
    if (s == "Started") return started();
    if (s == "Stopping") return stopping();
  }
  // Only a prefix of what the engine sent: the text goes into the log.
  throw rt::Error(QStringLiteral("unexpected status [") + rt::json_reader::shortDump(event) + QLatin1Char(']'));
}

SingboxStatus SingboxStatus::fromMessage(const QByteArray& message) {
  // Taken outside the try block so that the handler can quote from it.
  const auto text = rt::json_reader::view(message);
  try {
    return fromEvent(rt::json_reader::parse(text));
  } catch (const rt::json_reader::TooDeep&) {
    throw rt::Error(QStringLiteral("status message nested too deeply: ") + rt::json_reader::excerpt(text));
  }
}

QString SingboxStatus::toString() const {
  if (const auto* s = get<Stopped>()) {
    return QStringLiteral("SingboxStatus.stopped(alert: %1, message: %2)")
        .arg(s->alert ? enumToString(*s->alert) : QStringLiteral("null"), json_text::orNull(s->message));
  }
  if (is<Starting>()) return QStringLiteral("SingboxStatus.starting()");
  if (is<Started>()) return QStringLiteral("SingboxStatus.started()");
  // Reached by elimination, so a new alternative in the variant needs its own branch above or it
  // would print as stopping.
  return QStringLiteral("SingboxStatus.stopping()");
}

}  // namespace proxy_core
