#include "proxy_core/core/database/sql/database.h"

#include <QMetaObject>
#include <QObject>

namespace proxy_core {

Database::Database(std::function<QString()> resolvePath)
    : resolvePath_(std::move(resolvePath)), context_(std::make_unique<QObject>()) {}

Database::~Database() = default;

SqlConnection& Database::connection() {
  if (!connection_) {
    // A failure leaves the database closed, so the next statement tries again.
    auto opened = std::make_unique<SqlConnection>(resolvePath_());
    onOpen(*opened);
    connection_ = std::move(opened);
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
  const auto level = pendingByLevel_.size();
  c.execute(level == 0 ? QStringLiteral("BEGIN IMMEDIATE;") : QStringLiteral("SAVEPOINT s%1;").arg(level));
  pendingByLevel_.emplace_back();
}

void Database::commit() {
  const auto level = pendingByLevel_.size() - 1;
  auto& c = *connection_;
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
  pendingByLevel_.pop_back();
  if (!connection_) return;
  try {
    if (level == 0) {
      connection_->execute(QStringLiteral("ROLLBACK;"));
    } else {
      connection_->execute(QStringLiteral("ROLLBACK TO s%1;").arg(level));
      connection_->execute(QStringLiteral("RELEASE s%1;").arg(level));
    }
  } catch (...) {
    // Already rolled back by SQLite itself.
  }
}

void Database::scheduleNotification() {
  if (notificationPosted_) return;
  notificationPosted_ = true;
  // Watchers run on the next loop turn, never inside the writer's call.
  QMetaObject::invokeMethod(
      context_.get(), [this] { notifyWatchers(); }, Qt::QueuedConnection);
}

void Database::notifyWatchers() {
  notificationPosted_ = false;
  const auto tables = std::exchange(committed_, {});
  std::vector<std::uint64_t> ids;
  for (const auto& [id, w] : watchers_->byId)
    if (tables.contains(w.table)) ids.push_back(id);
  auto keep = watchers_;
  for (auto id : ids) {
    auto it = keep->byId.find(id);
    if (it == keep->byId.end()) continue;
    auto run = it->second.run;  // a run may remove its own watcher
    run();
  }
}

}  // namespace proxy_core
