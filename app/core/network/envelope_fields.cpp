/*
 * Reads texts and codes from JSON envelopes whose members vary in name and type. firstCode() finds
 * the member and asInteger() makes an int of it. Null counts as absent, while an integer that does
 * not fit becomes kCodeOutOfRange, which keeps it apart from a missing code.
 */
#include "app/core/network/envelope_fields.h"

#include <QRegularExpression>
#include <limits>

namespace app::envelope_fields {

std::optional<QString> text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

const nlohmann::json* firstCode(const nlohmann::json& object) {
  for (const char* key : {"code", "error_code", "errorCode", "err_code", "errCode", "status"}) {
    const auto it = object.find(key);
    // The pointer refers into object and is valid only while that lives unchanged.
    if (it != object.end() && !it->is_null()) return &*it;
  }
  return nullptr;
}

namespace {

int fitted(std::int64_t n) {
  return n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max() ? kCodeOutOfRange
                                                                                    : static_cast<int>(n);
}

}  // namespace

std::optional<int> asInteger(const nlohmann::json& value) {
  // is_number_integer() is true for unsigned values too, and a huge one would wrap as int64, so
  // they go first: 3000000000 gives kCodeOutOfRange.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? kCodeOutOfRange : static_cast<int>(u);
  }
  if (value.is_number_integer()) return fitted(value.get<std::int64_t>());
  if (value.is_string()) {
    static const QRegularExpression digits(QStringLiteral(R"(^[+-]?\d+$)"));
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    if (!digits.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // The pattern has matched, so a failed conversion means the number exceeds 64 bits.
    return ok ? fitted(n) : kCodeOutOfRange;
  }
  return std::nullopt;
}

}  // namespace app::envelope_fields
