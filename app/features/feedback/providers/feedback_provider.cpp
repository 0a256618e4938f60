/*
 * Fetches the feedback list over HTTP and turns the JSON answer into typed items. The first load
 * and a reload share one path, a request followed by the parse, and differ in how a failure
 * travels: build lets the exception reach its caller, while refresh catches it and stores it as
 * the state.
 */
#include "app/features/feedback/providers/feedback_provider.h"

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/json_payload.h"
#include "runtime/error_text.h"

namespace app {

rt::Task<FeedbackList> RemoteFeedbackList::build() {
  auto fetch = _fetch();
  co_return co_await fetch;
}

rt::Task<FeedbackList> RemoteFeedbackList::_fetch() {
  DioClient* client = ref().read(dioClientProvider);
  auto request = client->get(QStringLiteral("/api/feedback_list"));
  const auto answer = co_await request;
  // Both 0 and 200 mean success; with any other code the server's message becomes the error text.
  if (answer.errorCode != 0 && answer.errorCode != 200)
    throw rt::Error(answer.msg.isEmpty() ? QStringLiteral("获取反馈列表失败") : answer.msg);
  co_return _parse(answer.data);
}

FeedbackList RemoteFeedbackList::_parse(const std::optional<nlohmann::json>& data) {
  FeedbackList out;
  // Only a JSON list counts here; not even the text of one.
  if (!data || !data->is_array()) return out;
  for (const auto& element : *data) {
    if (!element.is_object()) throw rt::Error(QStringLiteral("feedback item is not an object"));
    nlohmann::json copy = element;
    // An item without a status gets one from its reply: no text gives 0, some text gives 2.
    if (!copy.contains("status")) copy["status"] = jsonText(copy, "reply").isEmpty() ? 0 : 2;
    out.append(FeedbackListItem::fromJson(copy));
  }
  return out;
}

rt::Task<void> RemoteFeedbackList::refresh() {
  // Taken before the wait, so that mounted() can still be asked after it.
  auto self = this->self<RemoteFeedbackList>();
  setState(state().asLoading());
  std::optional<FeedbackList> list;
  std::exception_ptr error;
  try {
    auto fetch = _fetch();
    list = co_await fetch;
  } catch (...) {
    error = std::current_exception();
  }
  if (!self->mounted()) co_return;
  if (list)
    setState(rt::AsyncValue<FeedbackList>::data(std::move(*list)));
  else
    setState(rt::AsyncValue<FeedbackList>::error(error));
}

}  // namespace app
