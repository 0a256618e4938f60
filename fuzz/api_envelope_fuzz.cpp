// The API client's answer path: body decoding, the log step's masking, the
// decryption step and the envelope, as a hostile server would feed them.
#include <qcoro/qcorotask.h>

#include "app/core/network/answer_body.h"
#include "app/core/network/decrypt_interceptor.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/log_interceptor.h"
#include "app/core/network/log_masking.h"
#include "fuzz/driver/fuzz_target.h"
#include "network/test_cipher.h"

namespace fuzz {

namespace {

// Serves the client's cipher and the test encryption alike, so what run() encrypts can be
// decrypted by the client.
const QString kSecret = QStringLiteral("abcd1234efgh5678");

// Built at the first call and shared by all later runs; it is not destroyed at exit.
app::DioClient& client() {
  static app::DioClient* c = [] {
    auto* made = new app::DioClient();
    made->setup(app::CryptoUtil(kSecret, kSecret), {});
    return made;
  }();
  return *c;
}

// The first byte chooses the status, the content type and whether the rest
// arrives as plain JSON or as the encrypted "data" of an envelope.
std::uint64_t run(const std::string& input) {
  // The repeated 200 makes three of the five entries successes, so more inputs take the longer
  // path through the interceptors.
  static const int kStatus[] = {200, 200, 201, 401, 500};
  // For example, 0x86 has a clear low bit, so the type is JSON; 0x86 >> 1 is 67, and 67 % 5 is 2,
  // so the status is 201; the high bit is set, so the rest is encrypted. An empty input counts as
  // mode 0.
  const unsigned char mode = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  const QByteArray rest = QByteArray::fromStdString(input.size() > 1 ? input.substr(1) : std::string());
  const int status = kStatus[(mode >> 1) % std::size(kStatus)];
  const QString contentType = (mode & 1) ? QStringLiteral("text/plain") : QStringLiteral("application/json");
  QByteArray bytes = rest;
  // Encrypting here lets mutated text get past the decryption step to the code behind it, which
  // mutated cipher text would rarely do.
  if (mode & 0x80) {
    const QString cipher = network_test::encryptForTest(rest, kSecret);
    bytes = QByteArray(R"({"code":0,"data":")") + cipher.toLatin1() + "\"}";
  }

  const auto body = app::decodeAnswerBody(bytes, contentType);
  if (!body) return outcome("too deep");
  app::HttpAnswer answer;
  answer.statusCode = status;
  answer.body = *body;
  (void)app::log_masking::bodyText(answer.body, app::log_masking::answerSecrets());

  app::ApiResponse<> r;
  // Successful answers pass the log step and then decryption before parsing; other statuses are
  // wrapped as an HttpError and parsed without either step.
  if (status >= 200 && status <= 299) {
    app::LogInterceptor log;
    app::DecryptInterceptor decrypt(client());
    // waitFor() runs the coroutine to its end, so each step has finished before the next takes
    // over the answer.
    answer = QCoro::waitFor(log.onResponse(std::move(answer)));
    answer = QCoro::waitFor(decrypt.onResponse(std::move(answer)));
    r = app::DioClient::_parseResponse(answer);
  } else {
    app::HttpError error;
    error.kind = app::HttpError::Kind::badResponse;
    error.message = QStringLiteral("bad status");
    error.answer = std::move(answer);
    r = app::DioClient::_parseError(error);
  }
  (void)r.toString();
  // Joins the features that tell answers apart: success, presence and type of the data, and an
  // alert. A success with neither data nor alert gives "100". Message texts are left out, so they
  // do not count as new outcomes.
  return outcome(std::to_string(r.errorCode == 0 || r.errorCode == 200) + std::to_string(r.data.has_value()) +
                 (r.data ? r.data->type_name() : "") + std::to_string(r.alert.has_value()));
}

}  // namespace

// The words are JSON keys and fragments of an envelope, and each pair is an opening with its
// matching close.
Target target() {
  return {"api_envelope",
          {"{\"code\":", "\"msg\":", "\"message\":", "\"data\":", "\"alert\":", "\"status\":", "\"err_code\":",
           "\"token\":", "\"wg_key\":", "\"errCode\":\"", "\"0\"", "[", "{"},
          {{"[", "]"}, {"{\"a\":", "}"}, {"{\"data\":", "}"}, {"\"", "\""}},
          run};
}

}  // namespace fuzz
