/*
 * Sorts failed downloads into final ones and ones worth repeating, by error kind and, for bad
 * responses, by status.
 */
#include "proxy_core/core/http_client/retry_policy.h"

#include <algorithm>
#include <array>

namespace proxy_core {

bool RetryPolicy::isRetryableStatus(int status) {
  static constexpr std::array<int, 18> statuses{408, 429, 440, 460, 499, 500, 502, 503, 504,
                                                520, 521, 522, 523, 524, 525, 527, 598, 599};
  return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

bool RetryPolicy::shouldRetry(const HttpError& error) const {
  switch (error.kind()) {
    case HttpError::Kind::cancelled:
    case HttpError::Kind::format:
      return false;
    case HttpError::Kind::badResponse: {
      const auto status = error.statusCode();
      // A 503 is retried and a 404 is final; a bad response without a usable status is retried.
      return !status || *status <= 0 || isRetryableStatus(*status);
    }
    // Connection errors, timeouts and unclassified failures.
    default:
      return true;
  }
}

}  // namespace proxy_core
