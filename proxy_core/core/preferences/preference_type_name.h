/*
 * Turns a C++ type into the short name shown in log lines. Common value types have fixed names;
 * for others, such as enums, the name is cut out of the compiler's function signature text, so a
 * new type needs no entry here.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <string_view>
#include <type_traits>

namespace proxy_core {

namespace detail {
template <class T>
constexpr std::string_view rawTypeName() {
  return __PRETTY_FUNCTION__;
}
}  // namespace detail

// The program type's name as it appears in preference log lines
// ("getting persisted preference [mtu](qint64)").
template <class T>
QString preferenceTypeName() {
  // qint64 is an alias, so its signature text would read "long long"; the fixed names avoid such
  // differences.
  if constexpr (std::is_same_v<T, QString>)
    return QStringLiteral("QString");
  else if constexpr (std::is_same_v<T, QStringList>)
    return QStringLiteral("QStringList");
  else if constexpr (std::is_same_v<T, bool>)
    return QStringLiteral("bool");
  else if constexpr (std::is_same_v<T, qint64>)
    return QStringLiteral("qint64");
  else if constexpr (std::is_same_v<T, double>)
    return QStringLiteral("double");
  else if constexpr (std::is_same_v<T, std::chrono::milliseconds>)
    return QStringLiteral("std::chrono::milliseconds");
  else {
    // "... [with T = proxy_core::ServiceMode; ...]" -> "ServiceMode"
    std::string_view raw = detail::rawTypeName<T>();
    // The 4 skips "T = " itself. The name ends at ';' when more entries follow, or at ']' when T
    // is the last one.
    const auto start = raw.find("T = ") + 4;
    const auto end = raw.find_first_of(";]", start);
    QString name = QString::fromUtf8(raw.substr(start, end - start));
    return name.remove(QStringLiteral("proxy_core::"));
  }
}

}  // namespace proxy_core
