/*
 * Renders one set of warp options in two forms: JSON with hyphenated keys, and a one-line readable
 * text. Both only read the fields and check none of their values.
 */
#include "proxy_core/singbox/model/singbox_warp_option.h"

#include "proxy_core/singbox/model/json_text.h"
#include "proxy_core/singbox/model/optional_range_json_converter.h"

namespace proxy_core {

nlohmann::ordered_json SingboxWarpOption::toJson() const {
  using C = OptionalRangeJsonConverter;
  // ordered_json keeps insertion order, so the order of these assignments is the order of the
  // output.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["enable"] = enable;
  j["mode"] = enumKey(mode).toStdString();
  j["wireguard-config"] = wireguardConfig.toStdString();
  j["license-key"] = licenseKey.toStdString();
  j["account-id"] = accountId.toStdString();
  j["access-token"] = accessToken.toStdString();
  j["clean-ip"] = cleanIp.toStdString();
  j["clean-port"] = cleanPort;
  // The ranges go in as JSON strings, not as numbers or objects.
  j["noise"] = C::toJson(noise).toStdString();
  j["noise-size"] = C::toJson(noiseSize).toStdString();
  j["noise-delay"] = C::toJson(noiseDelay).toStdString();
  j["noise-mode"] = noiseMode.toStdString();
  return j;
}

QString SingboxWarpOption::toString() const {
  using json_text::boolText;
  // One multi-argument arg() call fills the markers in a single pass, so a "%1" inside accountId
  // is not itself replaced.
  return QStringLiteral(
             "SingboxWarpOption(enable: %1, mode: %2, accountId: %3, cleanIp: %4, cleanPort: %5, noise: %6, "
             "noiseSize: %7, noiseDelay: %8, noiseMode: %9)")
      .arg(boolText(enable), enumToString(mode), accountId, cleanIp, QString::number(cleanPort), noise.toString(),
           noiseSize.toString(), noiseDelay.toString(), noiseMode);
}

}  // namespace proxy_core
