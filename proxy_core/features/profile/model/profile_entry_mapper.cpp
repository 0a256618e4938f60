/*
 * Rebuilds a profile from its stored row, choosing the kind by the row's type.
 */
#include "proxy_core/features/profile/model/profile_entry_mapper.h"

#include "runtime/error_text.h"

namespace proxy_core {

ProfileEntity ProfileEntryMapper::toEntity(const ProfileEntry& row) {
  if (row.type == ProfileType::local) return LocalProfileEntity{row.id, row.active, row.name, row.lastUpdate};
  if (!row.url) throw rt::Error(QStringLiteral("remote profile [%1] has no url").arg(row.id));
  RemoteProfileEntity r{row.id, row.active, row.name, *row.url, row.lastUpdate, std::nullopt, std::nullopt};
  if (row.updateInterval) r.options = ProfileOptions{*row.updateInterval};
  // All four figures are required. If only `expire` is null, the profile gets no subscription
  // info, and the row's two links are left out with it.
  if (row.upload && row.download && row.total && row.expire) {
    r.subInfo = SubscriptionInfo{*row.upload, *row.download, *row.total, *row.expire, row.webPageUrl, row.supportUrl};
  }
  return r;
}

}  // namespace proxy_core
