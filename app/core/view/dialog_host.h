#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QHash>
#include <QUrl>
#include <coroutine>
#include <optional>
#include <vector>

#include "app/core/view/dialog_request.h"
#include "runtime/task.h"

class QQmlEngine;
class QJSEngine;

namespace rt {
class ProviderContainer;
}

namespace app {

// The one place dialogs are drawn (the root view's dialog layer). C++ asks
// for a dialog and awaits its answer, so a flow reads top to bottom:
//
//   auto answer = co_await ViewScope::current().dialogs().show(
//       {.title = "提示", .message = text, .actions = {"取消", "确定"}});
//   if (!guard || answer.action != 1) co_return;
//
// The list model holds the open dialogs, oldest first; QML answers them.
class DialogHost : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { IdRole = Qt::UserRole + 1, SourceRole, PropertiesRole, DismissibleRole };

  // Not default-constructible on purpose: QML must take the scope's host
  // (create()), never make one of its own.
  explicit DialogHost(rt::ProviderContainer& container);
  ~DialogHost() override;

  // The scope's host, for the QML singleton.
  static DialogHost* create(QQmlEngine*, QJSEngine*);

  // Opens a dialog and completes with its answer. A component without a QML
  // file shows as a dismissible message dialog, and logs a critical message.
  rt::Task<DialogAnswer> show(DialogRequest request);
  // Opens a dialog without waiting (a progress dialog); close(id) ends it.
  int open(DialogRequest request);
  void close(int id);

  // Called by the drawn dialog. A second answer for one dialog is ignored.
  Q_INVOKABLE void answer(int id, int action, const QVariant& value = {});
  // A tap outside / Escape: closes the dialog when it is dismissible.
  Q_INVOKABLE void dismiss(int id);

  int count() const { return static_cast<int>(open_.size()); }
  bool isOpen(int id) const;
  // The request of an open dialog (tests and the drawn layer).
  std::optional<DialogRequest> request(int id) const;
  // The newest open dialog's id, or -1.
  int topId() const { return open_.empty() ? -1 : open_.back().id; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  struct Open {
    int id;
    DialogRequest request;
  };
  struct Waiter {
    std::coroutine_handle<> handle;
    std::optional<DialogAnswer> answer;
  };
  // Trivially destructible: it is always a temporary of a co_await.
  struct AnswerAwaiter {
    DialogHost* host;
    int id;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    DialogAnswer await_resume() const;
  };

  void finish(int id, const DialogAnswer& answer);
  static QUrl componentUrl(const QString& component);
  static bool hasComponent(const QString& component);

  std::vector<Open> open_;
  QHash<int, Waiter> waiters_;
  QHash<int, DialogAnswer> early_;  // answers that came before anyone awaited
  int nextId_ = 1;
};

}  // namespace app
