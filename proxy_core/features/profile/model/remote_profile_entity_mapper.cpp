/*
 * Copies a profile's subscription info into a patch, giving each of the six fields a value or null
 * in one pass.
 */
#include "proxy_core/features/profile/model/remote_profile_entity_mapper.h"

namespace proxy_core {

ProfileEntriesCompanion RemoteProfileEntityMapper::subInfoPatch(const RemoteProfileEntity& entity) {
  ProfileEntriesCompanion patch;
  const auto& s = entity.subInfo;
  patch.upload = s ? std::optional(s->upload) : std::nullopt;
  patch.download = s ? std::optional(s->download) : std::nullopt;
  patch.total = s ? std::optional(s->total) : std::nullopt;
  patch.expire = s ? std::optional(s->expire) : std::nullopt;
  // Both addresses are optional in the info too, so null means either no info or no address.
  patch.webPageUrl = s ? s->webPageUrl : std::nullopt;
  patch.supportUrl = s ? s->supportUrl : std::nullopt;
  return patch;
}

}  // namespace proxy_core
