/*
 * Checks each new address and derives the loading flag from it; once a page has finished,
 * finishedOnce_ keeps loading off for later addresses too.
 */
#include "app/features/common/web_view_view_model.h"

#include "app/features/common/web_address.h"

namespace app {

void WebViewViewModel::setUrl(const QString& url) {
  if (url == url_) return;
  url_ = url;
  valid_ = isAllowedWebAddress(url);
  // valid_ is updated before this signal because valid, address and errorText notify through it as
  // well.
  emit urlChanged();
  const bool loading = valid_ && !finishedOnce_;
  if (loading != loading_) {
    loading_ = loading;
    emit loadingChanged();
  }
}

void WebViewViewModel::pageFinished() {
  finishedOnce_ = true;
  if (!loading_) return;
  loading_ = false;
  emit loadingChanged();
}

}  // namespace app
