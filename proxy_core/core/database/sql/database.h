#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "proxy_core/core/database/sql/sql_connection.h"
#include "runtime/value_stream.h"

class QObject;

namespace proxy_core {

// The SQL layer over one SQLite file: opened on the first statement, with
// transactions that nest (savepoints inside), and watched queries that run
// again after each committed write to their table. UI thread only.
class Database {
 public:
  explicit Database(std::function<QString()> resolvePath);
  virtual ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A write to `table`; watchers of it re-run once the outermost transaction commits.
  int execute(const QString& table, const QString& sql, const std::vector<SqlValue>& params = {});
  std::vector<SqlRow> select(const QString& sql, const std::vector<SqlValue>& params = {});

  // Runs `fn` in a transaction: committed when it returns, rolled back when it throws.
  template <class F>
  auto transaction(F&& fn) -> std::invoke_result_t<F> {
    begin();
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        fn();
        commit();
      } else {
        auto result = fn();
        commit();
        return result;
      }
    } catch (...) {
      rollback();
      throw;
    }
  }

  // A stream of `query`'s result: on the first listener, then after every
  // committed change of `table`; a failing run becomes an error event.
  template <class T>
  rt::ValueStream<T> watch(const QString& table, std::function<T()> query) {
    rt::ValueStream<T> stream;
    // Weak, so the stream's own hooks do not keep the stream alive.
    auto run = [weakStream = stream.weak(), query] {
      auto s = weakStream.lock();
      if (!s) return;
      try {
        s->add(query());
      } catch (...) {
        s->addError(std::current_exception());
      }
    };
    std::weak_ptr<Watchers> weak = watchers_;
    auto id = std::make_shared<std::uint64_t>(0);
    stream.setHooks(
        [weak, id, table, run]() mutable {
          auto w = weak.lock();
          if (!w) return;
          *id = w->nextId++;
          w->byId.emplace(*id, Watcher{table, run});
          run();
        },
        [weak, id] {
          if (auto w = weak.lock()) w->byId.erase(*id);
        });
    return stream;
  }

  bool isOpen() const { return connection_ != nullptr; }

 protected:
  // Brings a freshly opened file to the current schema; runs once per opening.
  virtual void onOpen(SqlConnection& connection) = 0;

 private:
  struct Watcher {
    QString table;
    std::function<void()> run;
  };
  struct Watchers {
    std::map<std::uint64_t, Watcher> byId;
    std::uint64_t nextId = 1;
  };

  SqlConnection& connection();
  std::unique_ptr<SqlConnection> open(const QString& path);
  void begin();
  void commit();
  void rollback();
  void scheduleNotification();
  void notifyWatchers();

  std::function<QString()> resolvePath_;
  std::unique_ptr<SqlConnection> connection_;
  std::shared_ptr<Watchers> watchers_ = std::make_shared<Watchers>();
  // Tables written by the running transaction, one set per nesting level.
  std::vector<std::set<QString>> pendingByLevel_;
  std::set<QString> committed_;
  bool notificationPosted_ = false;
  std::unique_ptr<QObject> context_;
};

}  // namespace proxy_core
