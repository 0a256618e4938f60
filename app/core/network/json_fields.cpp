/*
 * Reads JSON members whose type the server does not fix: a number may come as text, an object as
 * the JSON text of itself. The lookups build on member, which treats a missing key, a null and a
 * non-object parent alike, and the number readers build on integer and parseInteger. Unfit input
 * gives an empty result, or for code a marker value, instead of an exception. Returned pointers
 * refer into the caller's JSON and last only as long as it stays unchanged.
 */
#include "app/core/network/json_fields.h"

#include <cmath>
#include <limits>

#include "runtime/json_reader.h"

namespace app::json_fields {

QString textOf(const nlohmann::json& value) {
  // Taken directly because dump would put quotes around it: the text abc stays abc, while 5 gives
  // "5" and true gives "true".
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// The order of keys is their priority; a null under an earlier key does not hide a value under a
// later one.
const nlohmann::json* first(const nlohmann::json& object, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (const auto* m = member(object, key)) return m;
  }
  return nullptr;
}

std::optional<QString> text(const nlohmann::json& object, const char* key) {
  const auto* m = member(object, key);
  if (!m) return std::nullopt;
  return textOf(*m);
}

namespace {

// Optional sign and digits, nothing else (blanks trimmed first).
bool isDecimal(const QString& t) {
  int i = t.startsWith(u'+') || t.startsWith(u'-') ? 1 : 0;
  // Rejects the empty text and a lone sign.
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < u'0' || t[i] > u'9') return false;
  return true;
}

}  // namespace

std::optional<std::int64_t> parseInteger(const QString& text) {
  const QString t = text.trimmed();
  if (!isDecimal(t)) return std::nullopt;
  bool ok = false;
  // The sign and digits are already checked, so a failure here means overflow:
  // "9223372036854775808" gives none, "+7" gives 7.
  const qlonglong n = (t[0] == u'+' ? t.mid(1) : t).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return static_cast<std::int64_t>(n);
}

std::optional<std::int64_t> integer(const nlohmann::json& value) {
  // Unsigned comes first because is_number_integer is true for it as well, and a value above 2^63
  // - 1 would wrap to a negative number in the signed read.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_string()) return parseInteger(QString::fromStdString(value.get<std::string>()));
  return std::nullopt;
}

std::optional<std::int64_t> integerMember(const nlohmann::json& object, const char* key) {
  const auto* m = member(object, key);
  return m ? integer(*m) : std::nullopt;
}

std::optional<std::int64_t> truncated(const nlohmann::json& value) {
  if (value.is_number_integer()) return integer(value);
  if (value.is_number_float()) {
    // Truncation comes before the range check: 2.9 gives 2 and -2.9 gives -2. The lower bound is
    // itself allowed, since -2^63 is exact as a double.
    const double d = std::trunc(value.get<double>());
    // 2^63 itself does not fit; every double below it that is whole does.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<int> code(const nlohmann::json& value) {
  // The shape is decided before the range, so "not a code" and "a code too large" stay apart:
  // "abc" gives none, while "3000000000" and 4294967296 give kCodeOutOfRange. A plain cast would
  // turn the latter into 0.
  const bool integral = value.is_number_integer() ||
                        (value.is_string() && isDecimal(QString::fromStdString(value.get<std::string>()).trimmed()));
  if (!integral) return std::nullopt;
  const auto n = integer(value);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return kCodeOutOfRange;
  return static_cast<int>(*n);
}

nlohmann::json decodedIfText(const nlohmann::json& value) {
  if (!value.is_string()) return value;
  auto decoded = rt::json_reader::parseOrDiscarded(value.get_ref<const std::string&>());
  return decoded.is_discarded() ? value : decoded;
}

std::optional<nlohmann::json> decodedAs(const nlohmann::json& value, nlohmann::json::value_t kind) {
  if (value.type() == kind) return value;
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  auto decoded = rt::json_reader::parseOrDiscarded(text);
  // The decoded kind must match too: the text "[1]" gives none when an object is asked for.
  if (decoded.is_discarded() || decoded.type() != kind) return std::nullopt;
  return decoded;
}

nlohmann::json objectMember(const nlohmann::json& object, const char* key) {
  const auto* m = member(object, key);
  // Returns a copy, and an object given as JSON text is not decoded here: it yields the empty
  // object.
  return m && m->is_object() ? *m : nlohmann::json::object();
}

}  // namespace app::json_fields
