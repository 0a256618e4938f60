#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "runtime/task.h"

namespace app {

// "立即更新" of the update dialog: opens the download address and leaves
// the dialog open.
class UpdateDialogViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString downloadUrl READ downloadUrl WRITE setDownloadUrl NOTIFY downloadUrlChanged)

 public:
  explicit UpdateDialogViewModel(QObject* parent = nullptr);

  QString downloadUrl() const { return downloadUrl_; }
  void setDownloadUrl(const QString& url);

  Q_INVOKABLE void openDownload();
  // Browser, then the default way, then the in-app web view, then the
  // clipboard; awaited by tests.
  rt::Task<void> _openUrl(QString address);

 signals:
  void downloadUrlChanged();

 private:
  QString downloadUrl_;
};

}  // namespace app
