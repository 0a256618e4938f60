#pragma once

#include <QString>
#include <vector>

namespace app {

// What a menu item does; the window controller carries it out.
enum class TrayAction { none, openConsole, quit };

struct TrayMenuItem {
  enum class Kind { normal, separator };
  int id = 0;
  Kind kind = Kind::normal;
  QString label;
  bool enabled = true;
  TrayAction action = TrayAction::none;

  bool operator==(const TrayMenuItem&) const = default;
};

using TrayMenu = std::vector<TrayMenuItem>;

}  // namespace app
