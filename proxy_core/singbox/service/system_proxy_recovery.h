#pragma once

#include <QString>

#include "runtime/task.h"

namespace proxy_core {

// A run that was killed while connected leaves the desktop's proxy setting
// pointing at its dead local port, and the engine's journal of the user's
// own setting beside it. Setting the engine up while it is idle puts that
// setting back, so the start-up calls this once, before anything that can
// fail: with no journal in the working directory it opens nothing. Never
// throws; the engine library is opened only when there is a journal.
rt::Task<void> recoverSystemProxy(QString baseDir, QString workingDir, QString tempDir);

// The journal the engine keeps in its working directory while it has
// changed the desktop's proxy setting.
QString systemProxyJournalPath(const QString& workingDir);

}  // namespace proxy_core
