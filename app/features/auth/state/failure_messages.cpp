/*
 * Judges account answers and turns failed ones into display text. Answers that arrived are read
 * through their code and message, while exceptions are rethrown here so that their type selects
 * the text.
 */
#include "app/features/auth/state/failure_messages.h"

#include <utility>

#include "app/core/network/http_error.h"
#include "app/features/auth/state/answer_fields.h"

namespace app {

bool isAccountSuccess(const ApiResponse<>& answer) { return answer.errorCode == 0 || answer.errorCode == 200; }

QString failureMessage(const ApiResponse<>& answer, const QString& fallback) {
  return answer.msg.isEmpty() ? fallback : answer.msg;
}

QString logInExceptionMessage(std::exception_ptr error, const QString& fallback, const QString& otherwise) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const HttpError& failure) {
    std::optional<QString> text;
    if (failure.answer) {
      const auto body = answerObject(failure.answer->body);
      text = json_fields::text(body, "msg");
      if (!text) text = json_fields::text(body, "message");
    }
    // Trimming comes before the empty check, so a body text of blanks ends in the fallback, not in
    // the failure's own message.
    const QString message = text.value_or(failure.message).trimmed();
    return message.isEmpty() ? fallback : message;
  } catch (...) {
    return otherwise;
  }
}

}  // namespace app
