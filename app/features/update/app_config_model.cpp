#include "app/features/update/app_config_model.h"

#include "app/core/network/json_fields.h"
#include "app/core/network/json_payload.h"

namespace app {

namespace {
// "privilege" arrives as the JSON text of an object; an object sent in its
// place, or a text that is not one, gives no privileges.
nlohmann::json privilegeOf(const nlohmann::json& object) {
  const auto* privilege = json_fields::member(object, "privilege");
  if (!privilege || !privilege->is_string()) return nlohmann::json::object();
  return json_fields::decodedAs(*privilege, nlohmann::json::value_t::object).value_or(nlohmann::json::object());
}
}  // namespace

AppConfigModel AppConfigModel::fromJson(const nlohmann::json& o) {
  AppConfigModel m;
  m.payNotice = jsonText(o, "pay_notice");
  m.customerAddress = jsonText(o, "customer_address");
  m.officialAddress = jsonText(o, "official_address");
  m.customerEmail = jsonText(o, "customer_email");
  m.businessEmail = jsonText(o, "business_email");
  m.agreementUrl = jsonText(o, "agreement_url");
  m.privacyUrl = jsonText(o, "privacy_url");
  m.qnAk = jsonText(o, "qn_ak");
  m.qnSk = jsonText(o, "qn_sk");
  m.qnBucket = jsonText(o, "qn_bucket");
  m.qnDomain = jsonText(o, "qn_domain");
  m.qnDomainHttps = jsonText(o, "qn_domain_https");
  m.privilege = privilegeOf(o);
  m.deleteUrl = jsonText(o, "delete_url");
  m.inviteUrl = jsonText(o, "invite_url");
  m.tutorialUrl = jsonText(o, "tutorial_url");
  return m;
}

}  // namespace app
