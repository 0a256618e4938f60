#pragma once

#include <QString>
#include <exception>

#include "app/core/network/api_response.h"

namespace app {

// Success of an account answer: 0 or 200 (the guest log-in: 0 only).
bool isAccountSuccess(const ApiResponse<>& answer);

// The server's message when it is not empty, else `fallback`.
QString failureMessage(const ApiResponse<>& answer, const QString& fallback);

// The message of an exception that a log-in request raised: for a failure
// of the request layer, its answer body's "msg" or "message" or else its own
// message, trimmed, and `fallback` when that is empty; any other exception
// gives `otherwise`.
QString logInExceptionMessage(std::exception_ptr error, const QString& fallback, const QString& otherwise);

}  // namespace app
