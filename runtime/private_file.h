#pragma once

#include <QString>

namespace rt {

// Makes `path` a file only its owner can read or write: creates it empty
// that way when it is missing (never readable by others, not even for a
// moment), narrows the permissions of one that exists and leaves its content
// alone. False when neither works (the path is a folder, say).
bool makePrivateFile(const QString& path);

}  // namespace rt
