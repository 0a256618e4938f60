#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

namespace app {

// A picture of the server for an Image: set `address`, show `localSource`
// once `ready`; `failed` when it was refused or could not be fetched.
class NetworkImage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
  Q_PROPERTY(QUrl localSource READ localSource NOTIFY stateChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)

 public:
  explicit NetworkImage(QObject* parent = nullptr) : QObject(parent) {}

  QString address() const { return address_; }
  void setAddress(const QString& address);
  QUrl localSource() const { return localSource_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }

 signals:
  void addressChanged();
  void stateChanged();

 private:
  void settle(const QString& file, quint64 generation);

  QString address_;
  QUrl localSource_;
  bool loading_ = false;
  bool failed_ = false;
  quint64 generation_ = 0;
};

}  // namespace app
