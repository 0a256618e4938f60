/*
 * Turns a preference value into text for logging, with the branch picked at compile time from the
 * type alone. PreferencesEntry uses it for the values it writes or rejects.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <concepts>
#include <type_traits>
#include <vector>

#include "proxy_core/core/preferences/preference_type_name.h"

namespace proxy_core {

// The text of a preference value in log lines: records and enumerations by
// their text form, lists element by element.
template <class T>
QString preferenceValueText(const T& value) {
  // The order of branches matters: bool is also an arithmetic type, so testing it after the
  // numbers would print true as 1.
  if constexpr (std::is_same_v<T, QString>)
    return value;
  else if constexpr (std::is_same_v<T, bool>)
    return value ? QStringLiteral("true") : QStringLiteral("false");
  else if constexpr (std::is_arithmetic_v<T>)
    return QString::number(value);
  else if constexpr (std::is_same_v<T, QStringList>)
    return QLatin1Char('[') + value.join(QStringLiteral(", ")) + QLatin1Char(']');
  else if constexpr (std::is_same_v<T, std::chrono::milliseconds>)
    return QString::number(value.count()) + QStringLiteral("ms");
  else if constexpr (requires {
                       { value.toString() } -> std::convertible_to<QString>;
                     })
    return value.toString();
  else if constexpr (requires {
                       { toString(value) } -> std::convertible_to<QString>;
                     })
    return toString(value);
  else if constexpr (requires {
                       value.begin();
                       value.end();
                     }) {
    // Elements go through this same template, so nested lists work too. A vector of 1 and 2 gives
    // [1, 2], an empty one gives [].
    QStringList parts;
    for (const auto& e : value) parts << preferenceValueText(e);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
  } else {
    // A type with no text form still compiles; the log then shows its type name in place of the
    // value.
    return QLatin1Char('<') + preferenceTypeName<T>() + QLatin1Char('>');
  }
}

}  // namespace proxy_core
