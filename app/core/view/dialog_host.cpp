/*
 * Keeps the open dialogs as rows of a list model and pairs an awaited one with its coroutine.
 * show() gets an id from open() and awaits an AnswerAwaiter; close(), answer() and an allowed
 * dismiss() all end in finish(), which removes the row and passes the answer on. An answer that
 * comes before the await is kept in early_, a later one goes into the waiter's entry and a zero
 * timer resumes the coroutine. Ids count up from 1, so a late call for a closed dialog finds no
 * row and does nothing.
 */
#include "app/core/view/dialog_host.h"

#include <QFile>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QTimer>

#include "app/core/view/view_scope.h"

namespace app {

namespace {
// The test main fails the running test on a critical message of this category.
Q_LOGGING_CATEGORY(lcDialogs, "kestrel.dialogs")
}  // namespace

DialogHost::DialogHost(rt::ProviderContainer&) {}
DialogHost::~DialogHost() = default;

DialogHost* DialogHost::create(QQmlEngine*, QJSEngine*) {
  auto* host = &ViewScope::current().dialogs();
  // The scope owns the host through a unique_ptr. Without this call the QML engine would take
  // ownership of the object a singleton factory returns and delete it too.
  QJSEngine::setObjectOwnership(host, QJSEngine::CppOwnership);
  return host;
}

QUrl DialogHost::componentUrl(const QString& component) {
  return QUrl(QStringLiteral("qrc:/qt/qml/Kestrel/%1.qml").arg(component));
}

rt::Task<DialogAnswer> DialogHost::show(DialogRequest request) {
  const int id = open(std::move(request));
  co_return co_await AnswerAwaiter{this, id};
}

bool DialogHost::hasComponent(const QString& component) {
  return !component.isEmpty() && QFile::exists(QStringLiteral(":/qt/qml/Kestrel/%1.qml").arg(component));
}

int DialogHost::open(DialogRequest request) {
  if (!hasComponent(request.component)) {
    // A misspelt name would draw nothing and its await would never end.
    qCCritical(lcDialogs).noquote() << "no dialog named" << request.component
                                    << "- a plain message dialog shows instead";
    request.component = QStringLiteral("MessageDialog");
    request.dismissible = true;
    if (request.actions.isEmpty()) request.actions = QStringList{QStringLiteral("确定")};
  }
  const int id = nextId_++;
  const int row = count();
  // The new dialog goes last, so its row is the old count: with two open it becomes row 2. Views
  // must be told before the vector changes.
  beginInsertRows({}, row, row);
  open_.push_back({id, std::move(request)});
  endInsertRows();
  emit countChanged();
  return id;
}

void DialogHost::close(int id) { finish(id, DialogAnswer{}); }

void DialogHost::answer(int id, int action, const QVariant& value) { finish(id, DialogAnswer{action, value}); }

void DialogHost::dismiss(int id) {
  const auto req = request(id);
  if (req && req->dismissible) finish(id, DialogAnswer{});
}

bool DialogHost::isOpen(int id) const {
  return std::any_of(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; });
}

std::optional<DialogRequest> DialogHost::request(int id) const {
  for (const Open& o : open_) {
    if (o.id == id) return o.request;
  }
  return std::nullopt;
}

void DialogHost::finish(int id, const DialogAnswer& answer) {
  auto it = std::find_if(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; });
  if (it == open_.end()) return;
  const int row = static_cast<int>(it - open_.begin());
  beginRemoveRows({}, row, row);
  open_.erase(it);
  endRemoveRows();
  emit countChanged();

  // The row is already gone here, so isOpen(id) is false by the time the awaiting flow continues.
  auto w = waiters_.find(id);
  if (w == waiters_.end()) {
    early_.insert(id, answer);
    return;
  }
  w->answer = answer;
  // Resumed on the next turn of the loop, not inside the QML handler that
  // answered (the flow may open the next dialog or leave the page).
  QTimer::singleShot(0, this, [this, id] {
    auto it = waiters_.find(id);
    if (it == waiters_.end()) return;
    // Copied out of the entry first: await_resume() takes the entry out of waiters_ during
    // resume(), which leaves the iterator invalid.
    auto handle = it->handle;
    handle.resume();
  });
}

// With an answer already in early_, co_await does not suspend and await_resume() takes it from
// there; otherwise the handle is stored in waiters_ until finish().
bool DialogHost::AnswerAwaiter::await_ready() const noexcept { return host->early_.contains(id); }

void DialogHost::AnswerAwaiter::await_suspend(std::coroutine_handle<> h) { host->waiters_.insert(id, Waiter{h, {}}); }

DialogAnswer DialogHost::AnswerAwaiter::await_resume() const {
  if (host->early_.contains(id)) return host->early_.take(id);
  Waiter w = host->waiters_.take(id);
  return w.answer.value_or(DialogAnswer{});
}

int DialogHost::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant DialogHost::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const Open& o = open_[static_cast<size_t>(index.row())];
  switch (role) {
    case IdRole:
      return o.id;
    case SourceRole:
      return componentUrl(o.request.component);
    case DismissibleRole:
      return o.request.dismissible;
    case PropertiesRole: {
      // Works on a copy, and the host's own keys are inserted last. A "title" or "dialogId" that
      // the caller put into properties is therefore overwritten by the request's field or the real
      // id.
      QVariantMap props = o.request.properties;
      props.insert(QStringLiteral("dialogId"), o.id);
      props.insert(QStringLiteral("title"), o.request.title);
      props.insert(QStringLiteral("message"), o.request.message);
      props.insert(QStringLiteral("actions"), o.request.actions);
      props.insert(QStringLiteral("dismissible"), o.request.dismissible);
      return props;
    }
    default:
      return {};
  }
}

QHash<int, QByteArray> DialogHost::roleNames() const {
  return {{IdRole, "dialogId"},
          {SourceRole, "dialogSource"},
          {PropertiesRole, "dialogProperties"},
          {DismissibleRole, "dialogDismissible"}};
}

}  // namespace app
