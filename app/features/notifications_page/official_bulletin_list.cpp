/*
 * Requests the official bulletins and reduces the answer to entries worth showing. Failed requests
 * throw, so that the provider holds an error the retry function can find and clear.
 */
#include "app/features/notifications_page/official_bulletin_list.h"

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"
#include "runtime/error_text.h"

namespace app {

rt::Task<QList<BulletinItem>> fetchOfficialBulletins(rt::Ref& ref) {
  DioClient* client = ref.read(dioClientProvider);
  auto request = client->get(QStringLiteral("/api/bulletin_list"));
  const auto answer = co_await request;
  // Both 0 and 200 count as success.
  if (answer.errorCode != 0 && answer.errorCode != 200)
    throw rt::Error(answer.msg.isEmpty() ? QStringLiteral("获取公告失败") : answer.msg);
  QList<BulletinItem> out;
  const auto list = payloadList(answer.data);
  if (!list) co_return out;
  for (const auto& element : *list) {
    if (!element.is_object()) continue;
    auto item = BulletinItem::fromJson(element);
    // Drops an entry only when both texts are empty; one with just a title or just content stays.
    if (item.title.isEmpty() && item.content.isEmpty()) continue;
    out.append(std::move(item));
  }
  co_return out;
}

void retryFailedOfficialBulletins(rt::ProviderContainer& container) {
  // Asks exists first, so the provider is read only if it is already there.
  if (container.exists(officialBulletinListProvider) && container.read(officialBulletinListProvider).hasError())
    container.invalidate(officialBulletinListProvider);
}

}  // namespace app
