#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

#include "app/features/auth/model/auth_type.h"

namespace app {

// The account expressions, matched against the whole text (no trimming, a
// trailing line break does not match), case-sensitively; \w is ASCII only.
const QRegularExpression& accountPattern(AuthType type);
bool matchesAccountPattern(const QString& text, AuthType type);

// Checked once at start-up: the error of the first expression that does
// not compile (then every account of that kind would be refused), or none.
std::optional<QString> accountPatternError();

}  // namespace app
