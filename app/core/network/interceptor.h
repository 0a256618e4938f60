#pragma once

#include <expected>

#include "app/core/network/http_error.h"
#include "runtime/task.h"

namespace app {

// One step of the HTTP client. Requests, answers and errors pass the steps
// in the order they were registered; each step hands on what it was given,
// changed or not.
class Interceptor {
 public:
  virtual ~Interceptor() = default;
  virtual rt::Task<RequestOptions> onRequest(RequestOptions options) { co_return options; }
  virtual rt::Task<HttpAnswer> onResponse(HttpAnswer answer) { co_return answer; }
  virtual rt::Task<HttpError> onError(HttpError error) { co_return error; }
};

}  // namespace app
