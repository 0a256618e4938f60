#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

#include "runtime/task.h"

namespace app {

class InviteBridgeHandler;

// The invite page: the configured address in a web view, a small script
// bridge to it, and the sign-in information handed over after each load.
// The bridge works only while the main frame is on the configured origin:
// elsewhere the shim is not installed, nothing is handed over and messages
// are ignored.
class InviteViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(QUrl inviteUrl READ inviteUrl NOTIFY changed)
  Q_PROPERTY(bool showPage READ showPage NOTIFY changed)
  Q_PROPERTY(QString bridgeName READ bridgeName CONSTANT)
  Q_PROPERTY(QString shimSource READ shimSource NOTIFY changed)
  Q_PROPERTY(QObject* bridge READ bridge CONSTANT)

 public:
  explicit InviteViewModel(QObject* parent = nullptr);
  ~InviteViewModel() override;

  bool isLoading() const { return isLoading_; }
  QString errorText() const { return errorText_.value_or(QString()); }
  QUrl inviteUrl() const { return inviteUrl_.value_or(QUrl()); }
  bool showPage() const { return !errorText_ && inviteUrl_.has_value(); }
  // The identifier agreed with the invite page (a setting).
  QString bridgeName() const { return bridgeName_; }
  // Runs at document start in the main frame.
  QString shimSource() const;
  QObject* bridge() const;

  // The web view's events: the main frame's address changed, a load
  // finished, a load failed.
  Q_INVOKABLE void pageUrlChanged(const QUrl& url);
  Q_INVOKABLE void pageFinished(const QUrl& url);
  Q_INVOKABLE void pageFailed(const QString& description);

  // A message the page posted through the bridge.
  void handleMessage(const QVariant& message);

 signals:
  void changed();
  // The view runs this in the page (it holds the token: never log it).
  void evaluate(const QString& script);

 private:
  static rt::Task<void> load(QPointer<InviteViewModel> self);
  bool onInviteOrigin() const;

  bool isLoading_ = true;
  std::optional<QString> errorText_;
  std::optional<QUrl> inviteUrl_;
  QUrl currentUrl_;
  QString bridgeName_;
  QPointer<InviteBridgeHandler> bridge_;
};

}  // namespace app
