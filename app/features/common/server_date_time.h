#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace app {

// A date-time the server sends as ISO-8601 text, with a blank or "T"
// between date and time: without a zone it is local time, with one it is
// held in UTC. None when the text does not read as one.
std::optional<QDateTime> parseServerDateTime(const QString& text);

}  // namespace app
