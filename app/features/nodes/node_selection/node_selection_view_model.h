#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <vector>

#include "app/features/nodes/node_selection/region_row_model.h"
#include "runtime/subscription.h"
#include "runtime/task.h"

namespace rt {
class ProviderContainer;
}

namespace app {

// The node page: the automatic card and the free and full sections. Both
// lists are fetched again each time the page opens; a pick stores the
// selection, closes the page and reconnects.
class NodeSelectionViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY selectionChanged)
  // Section states: "loading", "error", "empty" or "loaded".
  Q_PROPERTY(QString freeState READ freeState NOTIFY freeChanged)
  Q_PROPERTY(QString fullState READ fullState NOTIFY fullChanged)
  Q_PROPERTY(RegionRowModel* freeRegions READ freeRegions CONSTANT)
  Q_PROPERTY(RegionRowModel* fullRegions READ fullRegions CONSTANT)

 public:
  explicit NodeSelectionViewModel(QObject* parent = nullptr);
  ~NodeSelectionViewModel() override;

  bool autoSelected() const { return autoSelected_; }
  QString freeState() const { return freeState_; }
  QString fullState() const { return fullState_; }
  RegionRowModel* freeRegions() { return &free_; }
  RegionRowModel* fullRegions() { return &full_; }

  Q_INVOKABLE void pickAuto();
  Q_INVOKABLE void pickFree(int row);
  Q_INVOKABLE void pickFull(int row);
  Q_INVOKABLE void retryFree();
  Q_INVOKABLE void retryFull();

  // The picks, awaited by tests.
  rt::Task<void> selectAuto();
  rt::Task<void> selectRegion(Region region);

 signals:
  void selectionChanged();
  void freeChanged();
  void fullChanged();

 private:
  void readSelection();
  void readFree();
  void readFull();
  static rt::Task<void> reconnect(rt::ProviderContainer* container);

  rt::ProviderContainer& container_;
  std::vector<rt::Subscription> subscriptions_;
  RegionRowModel free_{true};
  RegionRowModel full_{false};
  bool autoSelected_ = false;
  QString freeState_ = QStringLiteral("loading");
  QString fullState_ = QStringLiteral("loading");
};

}  // namespace app
