#pragma once

#include <QString>

namespace app {

// The region code as flags use it: trimmed and in upper case.
QString normalizedIsoCode(const QString& isoCode);

// The flag of a two-letter code, drawn from its two regional-indicator
// letters (the colour emoji font draws them as the flag); empty for
// anything else, which shows a globe. Server text never becomes a path.
QString countryFlagEmoji(const QString& isoCode);

}  // namespace app
