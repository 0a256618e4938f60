/*
 * Opens the SQLite file on demand, runs statements against it, and keeps track of which tables
 * were written so that watchers can be told. A write adds its table to the set of the innermost
 * open transaction, or straight to committed_ when none is open. An inner commit merges its set
 * into the level outside it, and the outermost commit moves the rest into committed_ and posts one
 * queued notification. The depth of pendingByLevel_ must match SQLite's own nesting, so begin()
 * must be paired with one commit() or rollback().
 */
#include "proxy_core/core/database/sql/database.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QMetaObject>
#include <QObject>

#include "proxy_core/core/database/sql/sql_error.h"
#include "proxy_core/core/logger/logger.h"
#include "runtime/private_file.h"

namespace proxy_core {

Database::Database(std::function<QString()> resolvePath)
    : resolvePath_(std::move(resolvePath)), context_(std::make_unique<QObject>()) {}

Database::~Database() = default;

namespace {

const Logger& log() {
  static const Logger l(QStringLiteral("Database"));
  return l;
}

// An empty path, a name starting with a colon such as ":memory:", and a "file:" URI are not plain
// file paths, so they are neither given private permissions nor renamed.
bool isFile(const QString& path) { return !path.isEmpty() && !path.startsWith(u':') && !path.startsWith(u"file:"); }

// A file SQLite cannot read as a database (random bytes, cut short).
bool isDamaged(const SqlError& e) {
  // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_INDEX is 779, and
  // 779 & 0xff gives 11, SQLITE_CORRUPT.
  const int primary = e.code() & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Kept for whoever wants to look at it, owner-only, never opened again.
bool setAside(const QString& path, const SqlError& why) {
  const QString aside = path + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
  if (!QFile::rename(path, aside)) return false;
  rt::makePrivateFile(aside);
  // The side files move along under the new name, because SQLite pairs them with a database by
  // name and a leftover one could be applied to the new file.
  for (const auto* suffix : {"-journal", "-wal", "-shm"}) {
    const QString side = path + QLatin1String(suffix);
    if (QFile::exists(side) && QFile::rename(side, aside + QLatin1String(suffix)))
      rt::makePrivateFile(aside + QLatin1String(suffix));
  }
  log().warning(QStringLiteral("database file %1 is damaged; set aside as %2, starting a new one").arg(path, aside),
                why.message());
  return true;
}

}  // namespace

std::unique_ptr<SqlConnection> Database::open(const QString& path) {
  // Owner-only before SQLite writes a byte; its journals take the same mode.
  if (isFile(path)) rt::makePrivateFile(path);
  auto opened = std::make_unique<SqlConnection>(path);
  onOpen(*opened);
  return opened;
}

SqlConnection& Database::connection() {
  if (!connection_) {
    // A failure leaves the database closed, so the next statement tries again.
    const QString path = resolvePath_();
    try {
      // SQLite may report damage only at the first read, so errors from onOpen() count here too.
      // By the time the handler runs, unwinding has closed the failed connection, and the file can
      // be renamed.
      connection_ = open(path);
    } catch (const SqlError& e) {
      // Other errors, such as a locked file, are passed on with the file untouched. The second
      // open is not guarded, so recovery is tried once per call.
      if (!isFile(path) || !isDamaged(e) || !setAside(path, e)) throw;
      connection_ = open(path);
    }
  }
  return *connection_;
}

int Database::execute(const QString& table, const QString& sql, const std::vector<SqlValue>& params) {
  const int changed = connection().execute(sql, params);
  if (pendingByLevel_.empty()) {
    committed_.insert(table);
    scheduleNotification();
  } else {
    pendingByLevel_.back().insert(table);
  }
  return changed;
}

std::vector<SqlRow> Database::select(const QString& sql, const std::vector<SqlValue>& params) {
  return connection().select(sql, params);
}

void Database::begin() {
  auto& c = connection();
  // The depth before the push picks the statement: 0 starts the real transaction and takes the
  // write lock at once, 1 creates savepoint s1.
  const auto level = pendingByLevel_.size();
  c.execute(level == 0 ? QStringLiteral("BEGIN IMMEDIATE;") : QStringLiteral("SAVEPOINT s%1;").arg(level));
  // Pushed only after SQLite accepted the statement, so a failed begin leaves no level behind.
  pendingByLevel_.emplace_back();
}

// Needs an open level, since the depth is taken as size() - 1.
void Database::commit() {
  const auto level = pendingByLevel_.size() - 1;
  auto& c = *connection_;
  // Runs before the level is popped: if SQLite refuses, the rollback() that transaction() calls
  // next still finds its level.
  c.execute(level == 0 ? QStringLiteral("COMMIT;") : QStringLiteral("RELEASE s%1;").arg(level));
  auto written = std::move(pendingByLevel_.back());
  pendingByLevel_.pop_back();
  if (pendingByLevel_.empty()) {
    committed_.insert(written.begin(), written.end());
    if (!written.empty()) scheduleNotification();
  } else {
    pendingByLevel_.back().insert(written.begin(), written.end());
  }
}

void Database::rollback() {
  if (pendingByLevel_.empty()) return;
  const auto level = pendingByLevel_.size() - 1;
  // The set is dropped unread, so undone writes notify nobody.
  pendingByLevel_.pop_back();
  if (!connection_) return;
  try {
    if (level == 0) {
      connection_->execute(QStringLiteral("ROLLBACK;"));
    } else {
      // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack; RELEASE then
      // removes it.
      connection_->execute(QStringLiteral("ROLLBACK TO s%1;").arg(level));
      connection_->execute(QStringLiteral("RELEASE s%1;").arg(level));
    }
  } catch (...) {
    // Already rolled back by SQLite itself.
  }
}

void Database::scheduleNotification() {
  // Several commits in one loop turn share a single notification, with their tables collected in
  // committed_.
  if (notificationPosted_) return;
  notificationPosted_ = true;
  // Watchers run on the next loop turn, never inside the writer's call.
  QMetaObject::invokeMethod(
      context_.get(), [this] { notifyWatchers(); }, Qt::QueuedConnection);
}

void Database::notifyWatchers() {
  // The flag and the set are reset before any watcher runs, so a write made by a watcher posts a
  // fresh notification for a later turn.
  notificationPosted_ = false;
  const auto tables = std::exchange(committed_, {});
  std::vector<std::uint64_t> ids;
  for (const auto& [id, w] : watchers_->byId)
    if (tables.contains(w.table)) ids.push_back(id);
  // Holds the watcher map alive even if a run destroys this object. The ids were collected
  // beforehand because runs may add or remove entries, and each one is looked up again before use.
  auto keep = watchers_;
  for (auto id : ids) {
    auto it = keep->byId.find(id);
    if (it == keep->byId.end()) continue;
    auto run = it->second.run;  // a run may remove its own watcher
    run();
  }
}

}  // namespace proxy_core
