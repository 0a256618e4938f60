#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace app {

// Telling the user that the sign-in is not kept across starts: the system
// keyring refused the token, or held none for a stored sign-in. The layers
// below the view know when; the root view shows it (a snack bar) once it is
// up, and a text said before then waits for it.
namespace sign_in_notice {

inline constexpr const char* kLost = "系统钥匙串不可用，未能保持登录状态，请重新登录";
inline constexpr const char* kNotSaved = "系统钥匙串不可用，登录状态无法保存，下次启动需重新登录";

using Sink = std::function<void(const QString& text)>;

// Shows the text now, or once a sink is set (the last text said wins).
void tell(const QString& text);
// Tells kNotSaved, the first time in this process only.
void tellNotSavedOnce();
// The root view's way of showing texts; an empty sink ends it.
void setSink(Sink sink);
// A text said while no sink was set, not yet shown.
std::optional<QString> pending();
// Tests: forgets the pending text and the "said once".
void resetForTesting();

}  // namespace sign_in_notice

}  // namespace app
