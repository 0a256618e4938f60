#pragma once

#include <QList>
#include <optional>

#include "app/features/home/bulletins/bulletin_item.h"
#include "app/features/home/bulletins/vip_expiry_reminder.h"
#include "runtime/async_value.h"
#include "runtime/provider/provider.h"

namespace app {

using BulletinList = QList<BulletinItem>;

// The server's bulletins (GET "/api/bulletin_list"), fetched once per
// process; failures and malformed answers give fewer or no bulletins.
rt::Task<BulletinList> fetchServerBulletins(rt::Ref& ref);
inline const rt::FutureProvider<BulletinList> serverBulletinListProvider("serverBulletinListProvider",
                                                                         &fetchServerBulletins);

// The signed-in user as the reminder reads it (id, level, expiry); none
// while nobody is signed in. The list is computed again when these change.
std::optional<BulletinUser> readBulletinUser(rt::Ref& ref);
inline const rt::Provider<std::optional<BulletinUser>> bulletinUserProvider("bulletinUserProvider", &readBulletinUser);

// The home page's list: the membership reminder (when due) in front of the
// server's bulletins. The reminder follows the signed-in user, so a second
// user never sees the first one's date.
rt::AsyncValue<BulletinList> buildBulletinList(rt::Ref& ref);
inline const rt::Provider<rt::AsyncValue<BulletinList>> bulletinListProvider("bulletinListProvider",
                                                                             &buildBulletinList);

}  // namespace app
