/*
 * Lists the reasons that can come with a stopped status and their texts. The status parser walks
 * this table and compares names without regard to case; a reason it cannot find leaves the status
 * without an alert instead of rejecting the message.
 */
#pragma once

#include "proxy_core/singbox/model/enum_text.h"

namespace proxy_core {

// Why the engine stopped, as named in its status messages.
enum class SingboxAlert {
  requestVPNPermission,
  requestNotificationPermission,
  emptyConfiguration,
  startCommandServer,
  createService,
  startService
};

}  // namespace proxy_core

template <>
struct proxy_core::EnumInfo<proxy_core::SingboxAlert> {
  using SingboxAlert = proxy_core::SingboxAlert;
  static constexpr const char* typeName = "SingboxAlert";
  // The second column is what an incoming alert is compared with, so renaming an entry there
  // changes which messages are recognised. The size must match the number of enumerators.
  static constexpr std::array<EnumEntry<SingboxAlert>, 6> entries{{
      EnumEntry<SingboxAlert>{SingboxAlert::requestVPNPermission, "requestVPNPermission", "requestVPNPermission"},
      EnumEntry<SingboxAlert>{SingboxAlert::requestNotificationPermission, "requestNotificationPermission",
                              "requestNotificationPermission"},
      EnumEntry<SingboxAlert>{SingboxAlert::emptyConfiguration, "emptyConfiguration", "emptyConfiguration"},
      EnumEntry<SingboxAlert>{SingboxAlert::startCommandServer, "startCommandServer", "startCommandServer"},
      EnumEntry<SingboxAlert>{SingboxAlert::createService, "createService", "createService"},
      EnumEntry<SingboxAlert>{SingboxAlert::startService, "startService", "startService"},
  }};
};
