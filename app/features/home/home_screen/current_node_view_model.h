#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/subscription.h"
#include "runtime/task.h"

namespace rt {
class ProviderContainer;
}

namespace app {

// The current-node card: the selected region (or the automatic choice) and,
// while connected, the delay chip of the active outbound.
class CurrentNodeViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY regionChanged)
  Q_PROPERTY(QString regionName READ regionName NOTIFY regionChanged)
  // The flag of the region's code, or "" for a globe.
  Q_PROPERTY(QString flag READ flag NOTIFY regionChanged)

  Q_PROPERTY(bool chipShown READ chipShown NOTIFY chipChanged)
  Q_PROPERTY(bool chipHasDelay READ chipHasDelay NOTIFY chipChanged)
  Q_PROPERTY(bool chipTesting READ chipTesting NOTIFY chipChanged)
  Q_PROPERTY(QString chipText READ chipText NOTIFY chipChanged)
  Q_PROPERTY(QColor chipTextColor READ chipTextColor NOTIFY chipChanged)
  Q_PROPERTY(QColor chipBackground READ chipBackground NOTIFY chipChanged)
  Q_PROPERTY(bool chipBold READ chipBold NOTIFY chipChanged)

 public:
  explicit CurrentNodeViewModel(QObject* parent = nullptr);
  ~CurrentNodeViewModel() override;

  bool autoSelected() const { return autoSelected_; }
  QString regionName() const { return regionName_; }
  QString flag() const { return flag_; }

  bool chipShown() const { return connected_; }
  bool chipHasDelay() const { return delay_.has_value(); }
  bool chipTesting() const;
  QString chipText() const;
  QColor chipTextColor() const;
  QColor chipBackground() const;
  bool chipBold() const;

  // The card opens the node page.
  Q_INVOKABLE void press();
  // The chip starts a delay test unless one is shown as running.
  Q_INVOKABLE void pressChip();

 signals:
  void regionChanged();
  void chipChanged();

 private:
  void readRegion();
  void readActiveProxy();

  rt::ProviderContainer& container_;
  std::vector<rt::Subscription> subscriptions_;
  bool autoSelected_ = false;
  QString regionName_;
  QString flag_;
  bool connected_ = false;
  std::optional<std::int64_t> delay_;
  QString tag_;
  bool testing_ = false;
};

}  // namespace app
