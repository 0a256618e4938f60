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
  Q_PROPERTY(SectionState freeState READ freeState NOTIFY freeChanged)
  Q_PROPERTY(SectionState fullState READ fullState NOTIFY fullChanged)
  Q_PROPERTY(RegionRowModel* freeRegions READ freeRegions CONSTANT)
  Q_PROPERTY(RegionRowModel* fullRegions READ fullRegions CONSTANT)

 public:
  // What a section shows (QML: NodeSelectionViewModel.Loaded, ...).
  enum SectionState { Loading, Error, Empty, Loaded };
  Q_ENUM(SectionState)

  explicit NodeSelectionViewModel(QObject* parent = nullptr);
  ~NodeSelectionViewModel() override;

  bool autoSelected() const { return autoSelected_; }
  SectionState freeState() const { return freeState_; }
  SectionState fullState() const { return fullState_; }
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
  SectionState freeState_ = Loading;
  SectionState fullState_ = Loading;
};

}  // namespace app
