/*
 * Encodes the TLS options as the "tls-tricks" object of the engine options and as a debugging
 * text. The ranges go out as JSON strings made by the shared converter, while toString uses each
 * range's own text.
 */
#include "proxy_core/singbox/model/singbox_tls_tricks.h"

#include "proxy_core/singbox/model/json_text.h"
#include "proxy_core/singbox/model/optional_range_json_converter.h"

namespace proxy_core {

nlohmann::ordered_json SingboxTlsTricks::toJson() const {
  using C = OptionalRangeJsonConverter;
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["enable-fragment"] = enableFragment;
  // Sizes and pauses are written whatever the enable flags say, so a range stays in the JSON while
  // its feature is off.
  j["fragment-size"] = C::toJson(fragmentSize).toStdString();
  j["fragment-sleep"] = C::toJson(fragmentSleep).toStdString();
  j["mixed-sni-case"] = mixedSniCase;
  j["enable-padding"] = enablePadding;
  j["padding-size"] = C::toJson(paddingSize).toStdString();
  return j;
}

QString SingboxTlsTricks::toString() const {
  using json_text::boolText;
  return QStringLiteral(
             "SingboxTlsTricks(enableFragment: %1, fragmentSize: %2, fragmentSleep: %3, mixedSniCase: %4, "
             "enablePadding: %5, paddingSize: %6)")
      .arg(boolText(enableFragment), fragmentSize.toString(), fragmentSleep.toString(), boolText(mixedSniCase),
           boolText(enablePadding), paddingSize.toString());
}

}  // namespace proxy_core
