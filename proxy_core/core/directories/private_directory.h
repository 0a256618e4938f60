#pragma once

#include <QString>

namespace proxy_core {

// Creates `path` with all missing parents and makes it readable only by its
// owner (profiles and logs live there). Throws rt::Error on failure.
void ensurePrivateDirectory(const QString& path);

}  // namespace proxy_core
