/*
 * Builds the home page's bulletin list in two layers: the server's answer, filtered into items,
 * and on top of it the membership reminder for the current user. The combining step watches both
 * sources, so a new user puts the list together again without a second request.
 */
#include "app/features/home/bulletins/bulletin_list_provider.h"

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"
#include "app/features/auth/state/auth.h"

#include <algorithm>
#include <climits>

namespace app {

rt::Task<BulletinList> fetchServerBulletins(rt::Ref& ref) {
  auto request = ref.read(dioClientProvider)->get(QStringLiteral("/api/bulletin_list"));
  const auto answer = co_await std::move(request);
  BulletinList out;
  if (answer.errorCode != 0 && answer.errorCode != 200) co_return out;
  const auto list = payloadList(answer.data);
  if (!list) co_return out;
  for (const auto& element : *list) {
    if (!element.is_object()) continue;
    auto item = BulletinItem::fromJson(element);
    // A bulletin with neither title nor content would be a blank page; one of the two is enough to
    // keep it.
    if (item.title.isEmpty() && item.content.isEmpty()) continue;
    out.append(std::move(item));
  }
  co_return out;
}

std::optional<BulletinUser> readBulletinUser(rt::Ref& ref) {
  const auto& user = ref.watch(authProvider).user;
  if (!user) return std::nullopt;
  std::optional<int> level;
  // Clamped before narrowing to int: a level of 5000000000 becomes 2147483647 instead of wrapping,
  // possibly to a negative number.
  if (user->vipLevel) level = static_cast<int>(std::clamp<qint64>(*user->vipLevel, INT_MIN, INT_MAX));
  return BulletinUser{.id = user->id, .vipLevel = level, .vipExpireAt = user->vipExpireAt};
}

rt::AsyncValue<BulletinList> buildBulletinList(rt::Ref& ref) {
  const auto server = ref.watch(serverBulletinListProvider);
  // The reminder waits for the server's answer too, so it does not appear alone first; after a
  // failed fetch it can still stand by itself.
  if (server.isLoading()) return rt::AsyncValue<BulletinList>::loading();
  BulletinList list = server.hasData() ? *server.valueOrNull() : BulletinList{};
  const auto user = ref.watch(bulletinUserProvider);
  const auto now = QDateTime::fromMSecsSinceEpoch(ref.clock().epochMillis());
  if (auto reminder = vipExpiryReminder(user, now)) list.prepend(std::move(*reminder));
  return rt::AsyncValue<BulletinList>::data(std::move(list));
}

}  // namespace app
