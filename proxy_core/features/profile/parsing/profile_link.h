#pragma once

#include <QString>

namespace proxy_core {

// A recognised profile link; `name` may be empty.
struct ProfileLink {
  QString name;
  QString url;
  bool operator==(const ProfileLink&) const = default;
};

// Pasted configuration text, decoded, with a display name.
struct NamedContent {
  QString content;
  QString name;
  bool operator==(const NamedContent&) const = default;
};

}  // namespace proxy_core
