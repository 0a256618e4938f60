#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

namespace app {

// The generic web page: an address check, and a spinner from creation until
// the page's first finished event (later navigations inside the page don't
// bring it back).
class WebViewViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
  Q_PROPERTY(bool valid READ valid NOTIFY urlChanged)
  Q_PROPERTY(QUrl address READ address NOTIFY urlChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY urlChanged)

 public:
  explicit WebViewViewModel(QObject* parent = nullptr) : QObject(parent) {}

  QString url() const { return url_; }
  void setUrl(const QString& url);
  bool valid() const { return valid_; }
  QUrl address() const { return valid_ ? QUrl(url_.trimmed()) : QUrl(); }
  bool loading() const { return loading_; }
  QString errorText() const { return valid_ ? QString() : QStringLiteral("链接无效"); }

  // The web view's page-finished event (a page that failed to load counts).
  Q_INVOKABLE void pageFinished();

 signals:
  void urlChanged();
  void loadingChanged();

 private:
  QString url_;
  bool valid_ = false;
  bool loading_ = false;
  bool finishedOnce_ = false;
};

}  // namespace app
