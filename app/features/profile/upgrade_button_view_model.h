#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "runtime/subscription.h"

namespace app {

// "升级会员套餐": shown only to users who are neither VIP nor SVIP.
class UpgradeButtonViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

 public:
  explicit UpgradeButtonViewModel(QObject* parent = nullptr);

  bool shown() const { return shown_; }
  // Switches to the plans tab.
  Q_INVOKABLE void openPlans();

 signals:
  void shownChanged();

 private:
  void update();

  rt::Subscription vipSub_;
  rt::Subscription svipSub_;
  bool shown_ = false;
};

}  // namespace app
