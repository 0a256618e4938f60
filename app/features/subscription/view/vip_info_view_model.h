/*
 * State behind the privilege dialog: QML writes the plan group, and the list model follows both
 * that group and the configuration.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "app/features/subscription/view/privilege_list_model.h"
#include "runtime/subscription.h"

namespace app {

// The privilege dialog of one plan group.
class VipInfoViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isSvip READ isSvip WRITE setIsSvip NOTIFY isSvipChanged)
  Q_PROPERTY(PrivilegeListModel* privileges READ privileges CONSTANT)
 public:
  explicit VipInfoViewModel(QObject* parent = nullptr);

  bool isSvip() const { return isSvip_; }
  void setIsSvip(bool isSvip);
  PrivilegeListModel* privileges() { return &privileges_; }

 signals:
  void isSvipChanged();

 private:
  void apply();

  rt::Subscription sub_;
  // The VIP group applies until QML writes the property; writing false at first changes nothing
  // and emits no signal.
  bool isSvip_ = false;
  PrivilegeListModel privileges_;
};

}  // namespace app
