#pragma once

#include <QString>
#include <optional>

#include "app/core/network/http_answer.h"

namespace app {

// The message of an answer whose JSON nests deeper than any real answer.
inline constexpr const char* kAnswerTooDeep = "answer nested too deeply";

// A failure of the HTTP client: no answer at all, or an answer whose status
// lies outside 200..299 (then `answer` holds it).
struct HttpError {
  enum class Kind { connectionTimeout, receiveTimeout, badResponse, cancelled, connectionError, unknown };

  RequestOptions request;
  Kind kind = Kind::unknown;
  QString message;
  std::optional<HttpAnswer> answer;
};

}  // namespace app
