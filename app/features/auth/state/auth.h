#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/core/network/api_response.h"
#include "app/features/auth/model/auth_state.h"
#include "runtime/provider/provider.h"

namespace proxy_core {
class SharedPreferences;
}

namespace app {

class DioClient;

// The one holder of the signed-in user: every account operation against the
// API server, the resulting AuthState, and the sign-in keys of the
// preferences store. Operations answer an optional message: none is success,
// otherwise the Chinese text the page shows. They never throw.
class Auth : public rt::Notifier<AuthState> {
 public:
  using Message = std::optional<QString>;

  AuthState build() override;

  rt::Task<void> guestLogin();
  rt::Task<Message> login(QString account, QString pwd, AuthType type);
  rt::Task<Message> loginWithVerification(QString account, QString code, AuthType type);
  // Creates the account, then logs in with the same account and password.
  rt::Task<Message> registerAccount(QString account, QString pwd, QString code, AuthType type);
  rt::Task<Message> sendVerificationCode(QString account);
  rt::Task<Message> resetPassword(QString account, QString code, QString pwd);
  rt::Task<Message> refreshUserInfo();
  rt::Task<Message> logoutServer();
  rt::Task<Message> revokeAccount();
  void clearError();
  // Loads the stored user into the state (as build() does), awaitable.
  rt::Task<void> hydrateFromLocal();

  // The API client signed the user out after a 401 answer (it clears the
  // stored keys itself, then calls this through onForcedSignOut, which the
  // latest built holder installs): back to the signed-out state, and
  // answers of requests made before are dropped.
  void resetAfterForcedSignOut();

  // Bumped by every log-in, log-out, deletion and forced sign-out: a
  // refresh that began under another number is not applied.
  std::uint64_t signInGeneration() const { return generation_; }

 private:
  enum class LogInKind { password, code, guest };

  rt::Task<Message> logIn(QString path, nlohmann::json body, QString account, AuthType type, LogInKind kind);
  bool signsInWithoutToken(const ApiResponse<>& answer);
  rt::Task<Message> completeLogIn(ApiResponse<> answer, QString account, AuthType type, LogInKind kind);
  rt::Task<Message> endSignIn(QString path, bool post, QString fallback);
  rt::Task<void> clearSignIn();
  rt::Task<std::shared_ptr<proxy_core::SharedPreferences>> preferences();

  void beginBusy(bool clearError);
  void endBusy();
  qint64 nowMillis();
  DioClient& api();

  std::uint64_t generation_ = 0;
  // Read once: the flows still reach it after an await.
  DioClient* client_ = nullptr;
};

// Lives as long as the container: the forced sign-out resets it, and the
// pages share one state.
inline const rt::NotifierProvider<Auth> authProvider("authProvider");

}  // namespace app
