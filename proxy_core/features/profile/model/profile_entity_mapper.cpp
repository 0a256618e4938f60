/*
 * Turns a profile into the values for a new row, starting from the shared fields and adding the
 * subscription columns for a remote one.
 */
#include "proxy_core/features/profile/model/profile_entity_mapper.h"

namespace proxy_core {

ProfileEntriesCompanion ProfileEntityMapper::toEntry(const ProfileEntity& entity) {
  auto values =
      ProfileEntriesCompanion::insert(entity.id(), entity.type(), entity.active(), entity.name(), entity.lastUpdate());
  // For a local profile these columns keep whatever the insert helper gave them.
  if (const auto* r = entity.remote()) {
    values.url = std::optional<QString>(r->url);
    values.updateInterval = r->options ? std::optional(r->options->updateInterval) : std::nullopt;
    const auto& s = r->subInfo;
    // Without subscription info the figures and both links are written as null together.
    values.upload = s ? std::optional(s->upload) : std::nullopt;
    values.download = s ? std::optional(s->download) : std::nullopt;
    values.total = s ? std::optional(s->total) : std::nullopt;
    values.expire = s ? std::optional(s->expire) : std::nullopt;
    values.webPageUrl = s ? s->webPageUrl : std::nullopt;
    values.supportUrl = s ? s->supportUrl : std::nullopt;
  }
  return values;
}

}  // namespace proxy_core
