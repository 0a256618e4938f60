#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "app/features/notifications_page/bulletin_card_model.h"
#include "runtime/subscription.h"

namespace app {

// The notifications page: the selected tab and the official bulletins (the
// "我的消息" tab has the feedback list's own view model).
class NotificationsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int tab READ tab NOTIFY tabChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY bulletinsChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY bulletinsChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY bulletinsChanged)
  Q_PROPERTY(BulletinCardModel* bulletins READ bulletins CONSTANT)

 public:
  explicit NotificationsViewModel(QObject* parent = nullptr);

  int tab() const { return tab_; }
  bool loading() const { return loading_; }
  // The failure's text form ("Exception: " and the message); the page puts
  // "加载失败：" in front.
  QString errorText() const { return errorText_; }
  bool empty() const { return empty_; }
  BulletinCardModel* bulletins() { return &bulletins_; }

  Q_INVOKABLE void selectTab(int index);

 signals:
  void tabChanged();
  void bulletinsChanged();

 private:
  rt::Subscription tabSub_;
  rt::Subscription bulletinSub_;
  BulletinCardModel bulletins_;
  int tab_ = 0;
  bool loading_ = true;
  QString errorText_;
  bool empty_ = false;
};

}  // namespace app
