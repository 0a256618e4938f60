/*
 * Converts loosely typed JSON values to text and to 64-bit integers, answering none instead of
 * wrapping or rounding into range.
 */
#include "app/features/nodes/model/json_number.h"

#include <cmath>

namespace app::json_number {

QString textOf(const nlohmann::json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  // Invalid UTF-8 is replaced, since the default handler would throw.
  return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<std::int64_t> parseInteger(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  int i = 0;
  if (t[0] == u'+' || t[0] == u'-') i = 1;
  // A sign alone is no number.
  if (i == t.size()) return std::nullopt;
  // Only ASCII digits may follow the sign, so "1.5" and "12a" give none.
  for (int k = i; k < t.size(); ++k)
    if (t[k] < u'0' || t[k] > u'9') return std::nullopt;
  bool ok = false;
  // Overflow clears ok: 9223372036854775808 is one too many.
  const qlonglong n = (t[0] == u'+' ? t.mid(1) : t).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return static_cast<std::int64_t>(n);
}

std::optional<std::int64_t> truncated(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    // Unsigned values also count as integers here, and those above INT64_MAX would turn negative
    // in the cast.
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
      return static_cast<std::int64_t>(u);
    }
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) {
    // Truncation comes first, so -2.7 gives -2.
    const double d = std::trunc(value.get<double>());
    // 2^63 itself does not fit; every double below it that is whole does.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

}  // namespace app::json_number
