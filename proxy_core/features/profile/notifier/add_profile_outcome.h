#pragma once

#include <QString>
#include <optional>

#include "proxy_core/features/profile/model/profile_failure.h"

namespace proxy_core {

// What one AddProfile::add call came to, for callers that must tell a
// refused configuration from a stored one.
struct AddProfileOutcome {
  enum class Kind { added, busy, failed };
  Kind kind = Kind::added;
  // The failure's text when failed.
  QString failureText;
  // The profile failure, when the failure was one.
  std::optional<ProfileFailure> failure;

  bool added() const { return kind == Kind::added; }
  static AddProfileOutcome success() { return {}; }
  static AddProfileOutcome refusedAsBusy() {
    return {Kind::busy, QStringLiteral("another profile is being added"), std::nullopt};
  }
  static AddProfileOutcome failedWith(QString text, std::optional<ProfileFailure> failure = std::nullopt) {
    return {Kind::failed, std::move(text), std::move(failure)};
  }
};

}  // namespace proxy_core
