#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

#include "app/features/subscription/models/vip_type.h"
#include "app/features/subscription/view/plan_list_model.h"
#include "runtime/subscription.h"
#include "runtime/task.h"

namespace app {

// The plans tab: the two plan columns, the bottom bar, and the payment with
// its confirmation when the user comes back from the browser.
class SubscriptionViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool plansLoading READ plansLoading NOTIFY plansChanged)
  Q_PROPERTY(QString plansError READ plansError NOTIFY plansChanged)
  Q_PROPERTY(PlanListModel* vipPlans READ vipPlans CONSTANT)
  Q_PROPERTY(PlanListModel* svipPlans READ svipPlans CONSTANT)
  Q_PROPERTY(bool hasShownPlan READ hasShownPlan NOTIFY barChanged)
  Q_PROPERTY(QString barPrice READ barPrice NOTIFY barChanged)
  Q_PROPERTY(QString barName READ barName NOTIFY barChanged)

 public:
  explicit SubscriptionViewModel(QObject* parent = nullptr);
  ~SubscriptionViewModel() override;

  bool plansLoading() const { return plansLoading_; }
  QString plansError() const { return plansError_; }
  PlanListModel* vipPlans() { return &vipPlans_; }
  PlanListModel* svipPlans() { return &svipPlans_; }
  bool hasShownPlan() const { return hasShownPlan_; }
  QString barPrice() const { return barPrice_; }
  QString barName() const { return barName_; }

  Q_INVOKABLE void selectPlan(qint64 id);
  Q_INVOKABLE void showVipInfo(bool isSvip);
  Q_INVOKABLE void retryPlans();
  Q_INVOKABLE void openOrders();
  Q_INVOKABLE void pay();

  // The app came back to the foreground (any return of focus counts: the
  // desktop cannot tell a return from the browser apart).
  void didChangeAppLifecycleState(Qt::ApplicationState state);

  const std::optional<QString>& pendingOrderId() const { return pendingOrderId_; }
  bool awaitingPaymentReturn() const { return awaitingPaymentReturn_; }
  bool verifyingOrder() const { return verifyingOrder_; }

  // How long after opening the payment page a return still checks the order.
  static constexpr std::chrono::minutes kPendingWindow{30};

 signals:
  void plansChanged();
  void barChanged();

 private:
  void applyPlans();
  void applySelection();
  std::optional<std::int64_t> effectiveId() const;

  static rt::Task<void> _startPayment(QPointer<SubscriptionViewModel> self);
  static rt::Task<void> _startOrderVerification(QPointer<SubscriptionViewModel> self, QString orderId);
  // Whether the server says the order is paid (one try).
  static rt::Task<bool> orderIsPaid(QString orderId);
  static rt::Task<void> refreshUser();

  rt::Subscription plansSub_;
  rt::Subscription selectionSub_;
  rt::Subscription channelsHold_;
  PlanListModel vipPlans_;
  PlanListModel svipPlans_;
  QList<VipType> plans_;
  bool plansLoaded_ = false;
  bool plansLoading_ = true;
  QString plansError_;
  bool hasShownPlan_ = false;
  QString barPrice_;
  QString barName_;

  std::optional<std::int64_t> selectedPlanId_;
  std::optional<QString> pendingOrderId_;
  bool awaitingPaymentReturn_ = false;
  bool verifyingOrder_ = false;
  std::chrono::steady_clock::time_point pendingSince_{};
};

}  // namespace app
