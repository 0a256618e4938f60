#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/error_text.h"

namespace rt::json_reader {

// Outside JSON (answers, engine messages, stored files) is read with a
// nesting limit no real document reaches: walking a deeper value (copying,
// dumping, masking) would recurse until the stack runs out.
inline constexpr int kMaxDepth = 64;

// The bytes of a message or file as the text the functions below read.
inline std::string_view view(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Thrown for a text that nests arrays and objects deeper than the limit.
class TooDeep : public Error {
 public:
  TooDeep() : Error(QStringLiteral("nested too deeply")) {}
};

// Whether the text opens more than `limit` arrays and objects at once. A
// scan over the bytes that skips strings; exact for valid JSON.
bool nestsDeeperThan(std::string_view text, int limit = kMaxDepth);

// The same for a value already built (without recursing, so that it can
// guard any walk of a value that did not come through parse()).
template <class Json>
  requires requires(const Json& v) { v.is_structured(); }
bool nestsDeeperThan(const Json& value, int limit = kMaxDepth) {
  std::vector<std::pair<const Json*, int>> pending{{&value, 1}};
  while (!pending.empty()) {
    const auto [v, depth] = pending.back();
    pending.pop_back();
    if (!v->is_structured()) continue;
    if (depth > limit) return true;
    for (const auto& child : *v) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

// A value's JSON text for a message or a log line: at most `max`
// characters, and a note instead of a value nested too deeply to walk.
template <class Json>
QString shortDump(const Json& value, qsizetype max = 200);

// The text's first `max` characters (whole UTF-8 sequences) and "…" when it
// is longer: what a log line or an error may echo of outside input.
QString excerpt(std::string_view text, qsizetype max = 64);

// Throws TooDeep, or rt::Error "invalid JSON at byte N" for a text that is
// no JSON (the parser's own message can echo a whole long token).
template <class Json = nlohmann::json>
Json parse(std::string_view text, int limit = kMaxDepth) {
  if (nestsDeeperThan(text, limit)) throw TooDeep();
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    throw Error(QStringLiteral("invalid JSON at byte %1").arg(e.byte));
  } catch (const nlohmann::json::exception&) {
    throw Error(QStringLiteral("invalid JSON: a number out of range"));  // 1e999
  }
}

// As Json::parse(text, nullptr, false): a discarded value for a text that is
// no JSON, and also for one that nests too deeply.
template <class Json = nlohmann::json>
Json parseOrDiscarded(std::string_view text, int limit = kMaxDepth) {
  if (nestsDeeperThan(text, limit)) return Json(Json::value_t::discarded);
  return Json::parse(text.begin(), text.end(), nullptr, false);
}

// The value, or none when the text is no JSON or nests too deeply.
template <class Json = nlohmann::json>
std::optional<Json> tryParse(std::string_view text, int limit = kMaxDepth) {
  auto value = parseOrDiscarded<Json>(text, limit);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

template <class Json>
QString shortDump(const Json& value, qsizetype max) {
  if (nestsDeeperThan(value)) return QStringLiteral("(nested too deeply)");
  return excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), max);
}

}  // namespace rt::json_reader
