#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "runtime/subscription.h"
#include "runtime/task.h"

namespace rt {
class ProviderContainer;
}

namespace app {

// The profile tab's page: the header row (bind link, refresh button) and
// the loading of the user behind the membership card.
class ProfileViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool showBindLink READ showBindLink NOTIFY changed)
  Q_PROPERTY(bool userLoading READ userLoading NOTIFY changed)
  Q_PROPERTY(QString userErrorText READ userErrorText NOTIFY changed)
  Q_PROPERTY(bool userLoaded READ userLoaded NOTIFY changed)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

 public:
  explicit ProfileViewModel(QObject* parent = nullptr);

  bool showBindLink() const { return showBindLink_; }
  bool userLoading() const { return userLoading_; }
  QString userErrorText() const { return userErrorText_; }
  bool userLoaded() const { return userLoaded_; }
  bool refreshing() const { return refreshing_; }

  Q_INVOKABLE void openBindAccount();
  // Ignored while a refresh runs.
  Q_INVOKABLE void refresh();

 signals:
  void changed();

 private:
  static rt::Task<void> refreshFlow(rt::ProviderContainer* c);
  void update();

  rt::ProviderContainer& container_;
  rt::Subscription authSub_;
  rt::Subscription userSub_;
  rt::Subscription refreshingSub_;
  bool showBindLink_ = false;
  bool userLoading_ = true;
  QString userErrorText_;
  bool userLoaded_ = false;
  bool refreshing_ = false;
};

}  // namespace app
