#pragma once

#include <QList>

#include "app/features/home/bulletins/bulletin_item.h"
#include "runtime/provider/provider.h"

namespace app {

// The server's bulletins for the "官方公告" tab (GET "/api/bulletin_list").
// A failure throws with the server's text or "获取公告失败"; a malformed
// answer is an empty list. Kept for the process once it succeeded.
rt::Task<QList<BulletinItem>> fetchOfficialBulletins(rt::Ref& ref);
inline const rt::FutureProvider<QList<BulletinItem>> officialBulletinListProvider("officialBulletinListProvider",
                                                                                  &fetchOfficialBulletins);

// A failure is not kept: the next opening of the page asks again.
void retryFailedOfficialBulletins(rt::ProviderContainer& container);

}  // namespace app
