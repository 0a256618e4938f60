/*
 * Encodes the multiplexing options as the "mux" object of the engine options and as a debugging
 * text. The JSON uses the protocol's key, the text its enumToString form.
 */
#include "proxy_core/singbox/model/singbox_mux_option.h"

#include "proxy_core/singbox/model/json_text.h"

namespace proxy_core {

// Padding, stream limit and protocol are written even when enable is false.
nlohmann::ordered_json SingboxMuxOption::toJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["enable"] = enable;
  j["padding"] = padding;
  j["max-streams"] = maxStreams;
  j["protocol"] = enumKey(protocol).toStdString();
  return j;
}

QString SingboxMuxOption::toString() const {
  using json_text::boolText;
  return QStringLiteral("SingboxMuxOption(enable: %1, padding: %2, maxStreams: %3, protocol: %4)")
      .arg(boolText(enable), boolText(padding), QString::number(maxStreams), enumToString(protocol));
}

}  // namespace proxy_core
