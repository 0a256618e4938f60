#pragma once

#include <QList>
#include <chrono>
#include <vector>

#include "proxy_core/core/http_client/http_error.h"

namespace proxy_core {

// Which failed requests are tried again, and after how long.
class RetryPolicy {
 public:
  // Waits before the first, second and third retry.
  std::vector<std::chrono::milliseconds> delays{std::chrono::seconds(1), std::chrono::seconds(2),
                                                std::chrono::seconds(3)};

  int maxRetries() const { return static_cast<int>(delays.size()); }
  bool shouldRetry(const HttpError& error) const;
  static bool isRetryableStatus(int status);
};

}  // namespace proxy_core
