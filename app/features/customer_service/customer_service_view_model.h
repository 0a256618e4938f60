#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>
#include <set>

#include "app/features/customer_service/page_permissions.h"
#include "runtime/task.h"

namespace app {

// The customer-service page: the configured address with the user's id, a
// spinner until it stopped loading, the error text in its place, and the
// page's permission requests.
class CustomerServiceViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(QUrl initialUrl READ initialUrl NOTIFY changed)
  Q_PROPERTY(bool showPage READ showPage NOTIFY changed)

 public:
  explicit CustomerServiceViewModel(QObject* parent = nullptr);

  bool isLoading() const { return isLoading_; }
  QString errorText() const { return errorText_.value_or(QString()); }
  QUrl initialUrl() const { return initialUri_.value_or(QUrl()); }
  bool showPage() const { return !errorText_ && initialUri_.has_value(); }

  // The web view's events.
  Q_INVOKABLE void pageFinished();
  Q_INVOKABLE void pageFailed(const QString& description);
  Q_INVOKABLE void permissionRequested(const QUrl& origin, int feature);

 signals:
  void changed();
  // The view hands this answer to the web view.
  void permissionAnswered(const QUrl& origin, int feature, bool granted);

 private:
  static rt::Task<void> prepare(QPointer<CustomerServiceViewModel> self);
  static rt::Task<void> ask(QPointer<CustomerServiceViewModel> self, QUrl origin, int feature);

  bool isLoading_ = true;
  std::optional<QString> errorText_;
  std::optional<QUrl> initialUri_;
  PagePermissions permissions_;
  std::set<int> asking_;
};

}  // namespace app
