#pragma once

#include <QString>
#include <optional>

#include "proxy_core/features/profile/parsing/profile_link.h"

namespace proxy_core {

// Tells profile links (web addresses and the import deep links) from pasted
// configuration text, and names such text.
class LinkParser {
 public:
  static std::optional<ProfileLink> parse(const QString& input);
  static std::optional<ProfileLink> simple(const QString& input);
  static std::optional<ProfileLink> deep(const QString& input);
  // Throws what reading the text's comment headers throws.
  static NamedContent protocol(const QString& content);
};

}  // namespace proxy_core
