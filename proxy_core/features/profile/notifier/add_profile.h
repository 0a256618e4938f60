#pragma once

#include <QString>
#include <memory>
#include <variant>

#include "proxy_core/core/http_client/cancel_token.h"
#include "proxy_core/features/profile/notifier/add_profile_outcome.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// Adds one profile from a link or from configuration text, one add at a
// time. State: data, loading while an add runs, or the error it ended with
// (a ProfileFailureError or another exception).
class AddProfile : public rt::Notifier<rt::AsyncValue<std::monostate>> {
 public:
  static constexpr rt::Millis disposeDelay{60'000};
  static inline const QString warpProfileName = QStringLiteral("Plover WARP");

  rt::AsyncValue<std::monostate> build() override;

  // Never throws; the state tells the outcome too. `name` names stored
  // configuration text (not links).
  rt::Task<AddProfileOutcome> add(QString rawInput, QString name);

 private:
  // Shared with the dispose callback, which cancels the running download.
  std::shared_ptr<std::shared_ptr<CancelToken>> cancelToken_ = std::make_shared<std::shared_ptr<CancelToken>>();
};

inline const rt::NotifierProvider<AddProfile> addProfileProvider("addProfileProvider", rt::Lifetime::AutoDispose);

}  // namespace proxy_core
