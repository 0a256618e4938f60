#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace app {

// The remote app configuration: addresses of the web pages the app opens,
// contact details, the purchase notice, membership privileges and the
// feedback storage settings.
struct AppConfigModel {
  QString payNotice;
  QString customerAddress;
  QString officialAddress;
  QString customerEmail;
  QString businessEmail;
  QString agreementUrl;
  QString privacyUrl;
  QString qnAk;
  QString qnSk;
  QString qnBucket;
  QString qnDomain;
  QString qnDomainHttps;
  // Group name ("VIP", "SVIP") to its list of privilege entries; always an object.
  nlohmann::json privilege = nlohmann::json::object();
  QString deleteUrl;
  QString inviteUrl;
  QString tutorialUrl;

  bool operator==(const AppConfigModel&) const = default;

  static AppConfigModel fromJson(const nlohmann::json& object);
};

}  // namespace app
