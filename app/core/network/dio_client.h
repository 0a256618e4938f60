#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "app/core/network/api_response.h"
#include "app/core/network/auth_token_store.h"
#include "app/core/network/crypto_util.h"
#include "app/core/network/http_client.h"
#include "runtime/task.h"

namespace proxy_core {
class CredentialStore;
class SharedPreferences;
}  // namespace proxy_core

namespace app {

// The app's one client of the API server. Every request carries the public
// parameters, the bearer token, a time stamp and a signature; encrypted
// "data" is decrypted; every outcome, failures included, becomes an
// ApiResponse. One instance per process (instance()); tests make their own.
// What a request answers when the settings name no server to send it to.
inline constexpr const char* kSettingsDamaged = "应用设置文件缺失或已损坏，请重新安装青隼";

class DioClient {
 public:
  DioClient();
  ~DioClient();
  DioClient(const DioClient&) = delete;
  DioClient& operator=(const DioClient&) = delete;

  static DioClient& instance();

  // Base address and signing secret from the settings ("api_base_url",
  // "api_secret"), the public parameters and the cipher; decryption on.
  void setup(CryptoUtil crypto, QVariantMap publicParams);

  rt::Task<ApiResponse<>> get(QString path);
  rt::Task<ApiResponse<>> post(QString path, RequestBody data = {});

  const QString& baseUrl() const { return baseUrl_; }
  const QVariantMap& publicParams() const { return publicParams_; }
  bool decryptEnabled() const { return decryptEnabled_; }
  const std::optional<CryptoUtil>& crypto() const { return crypto_; }
  const QString& signSecret() const { return signSecret_; }

  // The stores this process-wide client uses (set by the start-up).
  void setPreferences(std::shared_ptr<proxy_core::SharedPreferences> prefs);
  const std::shared_ptr<proxy_core::SharedPreferences>& preferences() const { return prefs_; }
  void setCredentialStore(std::shared_ptr<proxy_core::CredentialStore> store);
  AuthTokenStore& authToken() { return authToken_; }
  const AuthTokenStore& authToken() const { return authToken_; }

  // The HTTP client with its five steps, created on first use.
  HttpClient& httpClient();

  // Envelope of an answer with a status in 200..299.
  static ApiResponse<> _parseResponse(const HttpAnswer& answer);
  // Envelope of a failure of the HTTP client.
  static ApiResponse<> _parseError(const HttpError& error);

 private:
  rt::Task<ApiResponse<>> run(RequestOptions options);

  static DioClient* _instance;

  QString baseUrl_;
  QVariantMap publicParams_;
  bool decryptEnabled_ = false;
  std::optional<CryptoUtil> crypto_;
  QString signSecret_;
  std::shared_ptr<proxy_core::SharedPreferences> prefs_;
  AuthTokenStore authToken_;
  std::unique_ptr<HttpClient> httpClient_;
};

}  // namespace app
