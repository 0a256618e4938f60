#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace app {

// What a message of the invite page asks for: a refresh of the user, a
// text for the clipboard, or nothing.
struct InviteMessage {
  static constexpr qsizetype kClipboardLimitBytes = 4096;

  bool refreshUserInfo = false;
  std::optional<QString> clipboardText;

  bool operator==(const InviteMessage&) const = default;

  // The page's argument by its text form (none is the empty text). A
  // clipboard text longer than the limit is cut at a character boundary.
  static InviteMessage parse(const QVariant& argument);
};

}  // namespace app
