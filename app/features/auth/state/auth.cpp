/*
 * Runs the account operations as coroutines over one shared state. The page-facing ones raise
 * isLoading with beginBusy, send a request, turn the answer into a new state or a message, and
 * lower the flag with endBusy. Password, code and guest log-ins meet in completeLogIn, which
 * publishes the user, stores the sign-in keys and then calls refreshUserInfo. Log-out and account
 * deletion meet in endSignIn and clearSignIn. Since other flows can run during an await, code
 * resuming from one checks mounted() before it touches the state, and loads of a user record also
 * compare generation_.
 */
#include "app/features/auth/state/auth.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

#include "app/core/network/dio_client_provider.h"
#include "app/core/network/unauthorized_hook.h"
#include "app/features/auth/state/answer_fields.h"
#include "app/features/auth/state/auth_keys.h"
#include "app/features/auth/state/best_vip.h"
#include "app/features/auth/state/failure_messages.h"
#include "app/features/auth/validation/account_patterns.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/error_text.h"

namespace app {

namespace {

const QString kNetworkFailed = QStringLiteral("网络请求失败，请检查网络连接");

// Presence decides, not content: a first value of 0 or an empty text still wins over the second.
template <class T>
std::optional<T> firstOf(std::optional<T> a, std::optional<T> b) {
  return a ? a : b;
}

}  // namespace

AuthState Auth::build() {
  client_ = ref().read(dioClientProvider);
  // A broken account pattern is only logged; the holder is built all the same.
  if (auto error = accountPatternError()) qCritical().noquote() << "account check cannot run:" << *error;
  // The stored user arrives after the first state, never inside build().
  std::weak_ptr<rt::NotifierBase> weak = weak_from_this();
  // The hook holds a weak reference, so it neither keeps this holder alive nor reaches it once it
  // is gone.
  onForcedSignOut = [weak] {
    if (auto self = weak.lock()) std::static_pointer_cast<Auth>(self)->resetAfterForcedSignOut();
  };
  // The zero timer fires from the event loop, after build() has returned its state. By then the
  // holder may be gone, hence the weak reference here too.
  QTimer::singleShot(0, [weak] {
    if (auto self = weak.lock()) rt::fireAndForget(std::static_pointer_cast<Auth>(self)->hydrateFromLocal());
  });
  return {};
}

rt::Task<std::shared_ptr<proxy_core::SharedPreferences>> Auth::preferences() {
  co_return co_await ref().future(proxy_core::sharedPreferencesProvider);
}

DioClient& Auth::api() { return *client_; }

qint64 Auth::nowMillis() { return ref().clock().epochMillis(); }

// The flag and the cleared message go out in a single setState, so listeners never see loading
// together with an error that was meant to be cleared.
void Auth::beginBusy(bool clearError) {
  AuthState next = state();
  next.isLoading = true;
  if (clearError) next.errorMessage.reset();
  setState(std::move(next));
}

// Usable at the end of every flow: it does nothing when the holder is gone or when a step such as
// completeLogIn has already published a state that is not loading.
void Auth::endBusy() {
  if (mounted() && state().isLoading) setState(state().copyWith({.isLoading = false}));
}

void Auth::clearError() {
  if (state().errorMessage) setState(state().copyWith({.errorMessage = std::optional<QString>()}));
}

rt::Task<void> Auth::hydrateFromLocal() {
  // Held in the coroutine frame because the code after the await still uses this object.
  auto self = this->self<Auth>();
  if (!mounted()) co_return;
  const auto generation = generation_;
  try {
    const auto prefs = co_await preferences();
    // A log-in or log-out may have happened while the store was loading. The stored user is then
    // out of date and must not replace the newer state.
    if (!mounted() || generation != generation_) co_return;
    const auto text = prefs->getString(auth_keys::user);
    if (!text || text->isEmpty()) co_return;
    // Only the user is filled in; isLoggedIn is not raised by a stored user.
    setState(state().copyWith({.user = User::fromJsonText(*text)}));
  } catch (...) {
    // A stored user that does not parse is left alone.
  }
}

// Has no return value, so a failure reaches the page through errorMessage in the state. The
// outcome is collected in failed or error and published after the try block; on success
// completeLogIn has already set the state.
rt::Task<void> Auth::guestLogin() {
  auto self = this->self<Auth>();
  beginBusy(true);
  std::optional<ApiResponse<>> failed;
  std::optional<QString> error;
  try {
    auto answer = co_await api().get(QStringLiteral("/api/yk_login"));
    if (!mounted()) co_return;
    if (answer.errorCode == 0 && signsInWithoutToken(answer)) {
      answer.msg.clear();  // "success" is no reason to show
      failed = std::move(answer);
    } else if (answer.errorCode == 0) {
      // The returned message can be dropped, since completeLogIn gives none on each of its paths.
      co_await completeLogIn(std::move(answer), QStringLiteral("guest"), AuthType::phone, LogInKind::guest);
    } else {
      failed = std::move(answer);
    }
  } catch (...) {
    error = rt::describeError(std::current_exception());
  }
  if (!mounted()) co_return;
  if (failed) {
    setState(state().copyWith(
        {.isLoading = false, .errorMessage = failureMessage(*failed, QStringLiteral("游客登录失败"))}));
  } else if (error) {
    qDebug().noquote() << QStringLiteral("网络请求失败: ") + *error;
    setState(state().copyWith({.isLoading = false, .errorMessage = kNetworkFailed}));
  }
  endBusy();
}

rt::Task<Auth::Message> Auth::login(QString account, QString pwd, AuthType type) {
  // The body is built in its own statement before account is moved, because C++ does not fix the
  // order in which call arguments are evaluated.
  nlohmann::json body = {{"account", account.toStdString()}, {"pwd", pwd.toStdString()}};
  co_return co_await logIn(QStringLiteral("/api/login_pwd"), std::move(body), std::move(account), type,
                           LogInKind::password);
}

rt::Task<Auth::Message> Auth::loginWithVerification(QString account, QString code, AuthType type) {
  nlohmann::json body = {{"account", account.toStdString()}, {"code", code.toStdString()}};
  co_return co_await logIn(QStringLiteral("/api/login_code"), std::move(body), std::move(account), type,
                           LogInKind::code);
}

// Two texts cover the failures: fallback goes with an answer that refuses the log-in, otherwise
// with a success that brings no usable token. An exception is given both, and
// logInExceptionMessage settles the text.
rt::Task<Auth::Message> Auth::logIn(QString path, nlohmann::json body, QString account, AuthType type, LogInKind kind) {
  auto self = this->self<Auth>();
  const bool password = kind == LogInKind::password;
  const QString fallback = password ? QStringLiteral("登录失败，请检查账号密码") : QStringLiteral("验证码登录失败");
  const QString otherwise =
      password ? QStringLiteral("登录失败，请稍后重试") : QStringLiteral("验证码登录失败，请稍后重试");
  beginBusy(true);
  Message result;
  try {
    auto answer = co_await api().post(std::move(path), std::move(body));
    if (!mounted()) co_return fallback;
    // The token check must precede completeLogIn, which publishes the signed-in state right away.
    if (isAccountSuccess(answer) && signsInWithoutToken(answer))
      result = otherwise;
    else if (isAccountSuccess(answer))
      result = co_await completeLogIn(std::move(answer), std::move(account), type, kind);
    else
      result = failureMessage(answer, fallback);
  } catch (...) {
    result = logInExceptionMessage(std::current_exception(), fallback, otherwise);
  }
  endBusy();
  co_return result;
}

// A success that brings no token while none is held signs nobody in: every
// request after it would be answered 401.
bool Auth::signsInWithoutToken(const ApiResponse<>& answer) {
  // With no token held, {"token":""} makes this true and the log-in fails. With one already held,
  // the same answer passes and the held token stays in use.
  const auto token = json_fields::text(answerObject(answer.data), "token");
  if (token && !token->isEmpty()) return false;
  if (!api().authToken().current().isEmpty()) return false;
  qDebug().noquote() << QStringLiteral("登录应答中没有 token，按登录失败处理");
  return true;
}

// Turns a successful answer into the signed-in state and then into stored keys. Callers must have
// ruled out signsInWithoutToken first. It reports no message even when the final refresh fails,
// because the user is signed in by then.
rt::Task<Auth::Message> Auth::completeLogIn(ApiResponse<> answer, QString account, AuthType type, LogInKind kind) {
  auto self = this->self<Auth>();
  const bool guest = kind == LogInKind::guest;
  const auto data = answerObject(answer.data);
  const auto fields = json_fields::objectMember(data, "user");
  const auto token = json_fields::text(data, "token");
  // Milliseconds, used as such for lastLogin and the guest id; the VIP check gets seconds, so
  // 1700000000500 becomes 1700000000.
  const qint64 now = nowMillis();

  User user;
  user.account = account;
  user.type = type;
  user.avatar = json_fields::text(fields, "avatar");
  user.tel = json_fields::text(fields, "tel");
  user.email = json_fields::text(fields, "email");
  user.todayCheckinBonus = intMember(fields, "today_checkin_bonus");
  user.lastLogin = QDateTime::fromMSecsSinceEpoch(now);
  if (guest) {
    // A guest record without an id gets one made from the clock, for example guest_1700000000500.
    user.id = json_fields::text(fields, "id").value_or(QStringLiteral("guest_") + QString::number(now));
    user.nickname = json_fields::text(fields, "nickname").value_or(QStringLiteral("游客用户"));
  } else {
    const auto vip = _extractBestVip(fields, now / 1000);
    // The id falls back from id to user_id and finally to the account as typed, so it is never
    // left unset.
    user.id = firstOf(json_fields::text(fields, "id"), json_fields::text(fields, "user_id")).value_or(account);
    user.nickname = json_fields::text(fields, "nickname");
    // The best VIP entry comes first, then vip_level, then sup_id. A vip_level of 0 counts as
    // present, so sup_id is not consulted.
    user.vipLevel = firstOf(vip.level, firstOf(intMember(fields, "vip_level"), intMember(fields, "sup_id")));
    user.vipExpireAt = firstOf(vip.expireAt, json_fields::text(fields, "vip_expire_at"));
  }

  // Published first: the log-in page leaves on this state.
  ++generation_;
  // The whole state is replaced, which also ends loading and drops an old error. The number raised
  // just before makes a refresh begun under the previous sign-in discard its answer.
  setState(AuthState{.isLoggedIn = true, .isLoading = false, .user = user, .errorMessage = std::nullopt});

  const auto prefs = co_await preferences();
  if (!mounted()) co_return std::nullopt;
  prefs->setBool(auth_keys::loggedIn, true);
  prefs->setBool(auth_keys::isGuest, guest);
  // Must be finished before refreshUserInfo, whose request needs the token. An answer without one
  // leaves the held token untouched.
  if (token && !token->isEmpty()) co_await api().authToken().save(*token);
  if (!mounted()) co_return std::nullopt;
  // Written before the refresh so that a usable record is stored even if the refresh fails; a
  // successful one overwrites it under the same key.
  prefs->setString(auth_keys::user, user.toJsonText());

  co_await refreshUserInfo();
  co_return std::nullopt;
}

rt::Task<Auth::Message> Auth::registerAccount(QString account, QString pwd, QString code, AuthType type) {
  auto self = this->self<Auth>();
  beginBusy(true);
  Message result;
  try {
    nlohmann::json body = {
        {"account", account.toStdString()}, {"pwd", pwd.toStdString()}, {"code", code.toStdString()}};
    const auto answer = co_await api().post(QStringLiteral("/api/register_code"), std::move(body));
    if (!mounted()) co_return kNetworkFailed;
    // login runs its own beginBusy and endBusy inside this flow, and the outer endBusy then finds
    // nothing to do. If the account was created but the log-in fails, the page gets the log-in's
    // message.
    if (isAccountSuccess(answer))
      result = co_await login(std::move(account), std::move(pwd), type);
    else
      result = failureMessage(answer, QStringLiteral("注册失败，请稍后重试"));
  } catch (...) {
    result = kNetworkFailed;
  }
  endBusy();
  co_return result;
}

rt::Task<Auth::Message> Auth::sendVerificationCode(QString account) {
  auto self = this->self<Auth>();
  beginBusy(true);
  Message result;
  try {
    nlohmann::json body = {{"account", account.toStdString()}};
    const auto answer = co_await api().post(QStringLiteral("/api/send_code"), std::move(body));
    // No mounted() check is needed here: only the answer is read, and endBusy makes the check
    // itself.
    if (!isAccountSuccess(answer)) result = failureMessage(answer, QStringLiteral("发送失败"));
  } catch (...) {
    result = QStringLiteral("网络异常，发送失败");
  }
  endBusy();
  co_return result;
}

// Changes the password on the server only. Nobody is signed in or out by it, and the stored keys
// stay as they are.
rt::Task<Auth::Message> Auth::resetPassword(QString account, QString code, QString pwd) {
  auto self = this->self<Auth>();
  beginBusy(true);
  Message result;
  try {
    nlohmann::json body = {
        {"account", account.toStdString()}, {"code", code.toStdString()}, {"pwd", pwd.toStdString()}};
    const auto answer = co_await api().post(QStringLiteral("/api/reset_pwd"), std::move(body));
    if (!isAccountSuccess(answer)) result = failureMessage(answer, QStringLiteral("重置失败，请稍后重试"));
  } catch (...) {
    result = kNetworkFailed;
  }
  endBusy();
  co_return result;
}

// Merges the server's record over the user already shown. It leaves isLoading alone, so it can run
// behind a page without making it look busy, and a failure leaves both state and store unchanged.
rt::Task<Auth::Message> Auth::refreshUserInfo() {
  auto self = this->self<Auth>();
  // Taken before the request, so a sign-in change at any later await is noticed.
  const auto generation = generation_;
  try {
    const auto answer = co_await api().get(QStringLiteral("/api/get_userinfo"));
    if (!mounted()) co_return std::nullopt;
    if (!isAccountSuccess(answer)) co_return failureMessage(answer, QStringLiteral("获取用户信息失败"));
    const auto prefs = co_await preferences();
    // A record that a log-in, log-out or forced sign-out overtook belongs to
    // a sign-in that is over: it is neither shown nor stored.
    if (!mounted() || generation != generation_) co_return std::nullopt;

    const auto data = answerObject(answer.data);
    const auto member = data.find("user");
    // {"user":{"id":"7"}} and {"id":"7"} read the same. A user member that is not an object counts
    // as an empty record, so the previous values stay.
    const auto fields = member == data.end() ? data : (member->is_object() ? *member : nlohmann::json::object());
    // Read after the last await, so the merge starts from the current user and not from the one
    // shown when the request left.
    const std::optional<User> previous = state().user;
    const auto vip = _extractBestVip(fields, nowMillis() / 1000);
    // A field missing from the answer keeps its previous value, so a partial record does not blank
    // out what is known.
    const auto keep = [&](const std::optional<QString>& fresh, std::optional<QString> User::*field) {
      return fresh ? fresh : (previous ? (*previous).*field : std::nullopt);
    };

    User user;
    user.id = firstOf(json_fields::text(fields, "id"), json_fields::text(fields, "user_id"))
                  .value_or(previous ? previous->id : QString());
    // The account and its type describe how the user logged in, so the previous values win over
    // the server's. The answer's account serves only when no user is held.
    user.account = previous ? previous->account : json_fields::text(fields, "account").value_or(QString());
    user.type = previous ? previous->type : AuthType::phone;
    user.nickname = keep(json_fields::text(fields, "nickname"), &User::nickname);
    user.avatar = keep(json_fields::text(fields, "avatar"), &User::avatar);
    user.tel = keep(json_fields::text(fields, "tel"), &User::tel);
    user.email = keep(json_fields::text(fields, "email"), &User::email);
    user.lastLogin = previous ? previous->lastLogin : std::nullopt;
    user.todayCheckinBonus =
        firstOf(intMember(fields, "today_checkin_bonus"), previous ? previous->todayCheckinBonus : std::nullopt);
    user.vipLevel = firstOf(vip.level, firstOf(intMember(fields, "vip_level"), intMember(fields, "sup_id")));
    // Comes last, so an earlier level survives only when the answer has none of the three sources.
    if (!user.vipLevel && previous) user.vipLevel = previous->vipLevel;
    user.vipExpireAt = keep(firstOf(vip.expireAt, json_fields::text(fields, "vip_expire_at")), &User::vipExpireAt);

    setState(state().copyWith({.user = user}));
    prefs->setString(auth_keys::user, user.toJsonText());
    co_return std::nullopt;
  } catch (...) {
  }
  co_return kNetworkFailed;
}

rt::Task<Auth::Message> Auth::logoutServer() {
  co_return co_await endSignIn(QStringLiteral("/api/login_out"), false, QStringLiteral("退出失败"));
}

rt::Task<Auth::Message> Auth::revokeAccount() {
  co_return co_await endSignIn(QStringLiteral("/api/revoke_account"), true, QStringLiteral("注销失败"));
}

// The local sign-in is cleared only after the server confirms. On a refusal or an exception the
// user stays signed in and gets the message. Passing false to beginBusy keeps an error already
// shown.
rt::Task<Auth::Message> Auth::endSignIn(QString path, bool post, QString fallback) {
  auto self = this->self<Auth>();
  beginBusy(false);
  Message result;
  try {
    ApiResponse<> answer;
    if (post)
      answer = co_await api().post(std::move(path));
    else
      answer = co_await api().get(std::move(path));
    if (!mounted()) co_return fallback;
    if (isAccountSuccess(answer))
      co_await clearSignIn();
    else
      result = failureMessage(answer, fallback);
  } catch (...) {
    result = fallback;
  }
  endBusy();
  co_return result;
}

// The number is raised before the first await, so a refresh resuming during these steps cannot
// store the user again. The stored keys are removed even when the holder is no longer mounted;
// only the state change depends on that.
rt::Task<void> Auth::clearSignIn() {
  auto self = this->self<Auth>();
  ++generation_;
  const auto prefs = co_await preferences();
  prefs->setBool(auth_keys::loggedIn, false);
  prefs->remove(auth_keys::isGuest);
  co_await api().authToken().remove();
  prefs->remove(auth_keys::user);
  if (mounted()) setState(AuthState{});
}

// Resets only the state in memory. The number is raised even without a mounted holder, so loads
// still waiting drop their results.
void Auth::resetAfterForcedSignOut() {
  ++generation_;
  if (mounted()) setState(AuthState{});
}

}  // namespace app
