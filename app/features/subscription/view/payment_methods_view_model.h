/*
 * State behind the payment-method card. The loading flag, the error text and the empty flag share
 * one change signal, so a single emission makes QML read all three again. The channel model is
 * exposed as a constant property, since its address stays the same while its rows change.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "app/features/subscription/view/pay_channel_list_model.h"
#include "runtime/subscription.h"

namespace app {

// The payment-method card: the channel tiles and the chosen one.
class PaymentMethodsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(PayChannelListModel* channels READ channels CONSTANT)
 public:
  explicit PaymentMethodsViewModel(QObject* parent = nullptr);

  bool loading() const { return loading_; }
  QString errorText() const { return errorText_; }
  bool empty() const { return empty_; }
  // Points at a member, so it must not be kept beyond this view model.
  PayChannelListModel* channels() { return &channels_; }

  Q_INVOKABLE void select(const QString& key);
  Q_INVOKABLE void retry();

 signals:
  void changed();

 private:
  void apply();

  rt::Subscription listSub_;
  rt::Subscription keySub_;
  PayChannelListModel channels_;
  bool loading_ = true;
  QString errorText_;
  bool empty_ = false;
};

}  // namespace app
