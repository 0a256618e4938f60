#pragma once

#include <QString>

namespace proxy_core {

// Providers keep their name as a plain pointer; names made at run time (one
// per preference key) are kept here for the life of the process.
const char* internProviderName(const QString& name);

}  // namespace proxy_core
