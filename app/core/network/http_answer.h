#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include "app/core/network/request_options.h"

namespace app {

// An answer of the server. `body` is the decoded JSON when the answer was
// JSON, its text otherwise (a JSON string), and null when it was empty.
struct HttpAnswer {
  RequestOptions request;
  int statusCode = 0;
  QString statusMessage;
  nlohmann::json body;
};

}  // namespace app
