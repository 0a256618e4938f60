#pragma once

#include <QString>
#include <expected>
#include <functional>
#include <optional>

#include "runtime/task.h"

namespace app {

// The two stored flags the redirect decides by.
struct RedirectFlags {
  bool onboarded = false;  // "onboarding_completed"
  bool signedIn = false;   // "auth_logged_in"
};

// Where a navigation to `location` (its whole text, query included) goes
// instead, or nullopt when it stays.
std::optional<QString> redirectTarget(const RedirectFlags& flags, const QString& location);

inline constexpr int kRedirectLimit = 5;

// Runs the redirect until the target stays, reading the flags afresh before
// each step. More than kRedirectLimit redirects in a row fail the navigation
// (an unexpected with the chain walked).
using FlagsReader = std::function<rt::Task<RedirectFlags>()>;
rt::Task<std::expected<QString, QString>> resolveRedirects(QString location, FlagsReader readFlags);

}  // namespace app
