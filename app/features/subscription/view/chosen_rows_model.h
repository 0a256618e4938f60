#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

namespace app {

// The base of a list QML draws with one row chosen (plan cards, payment
// channels): the row count for QML, a reset only when the rows really change,
// and only the chosen mark refreshed when the choice moves.
class ChosenRowsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
  using QAbstractListModel::QAbstractListModel;

  virtual int count() const = 0;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }

 signals:
  void countChanged();

 protected:
  template <class Rows>
  void replaceRows(Rows& rows, Rows next) {
    if (next == rows) return;
    const bool countChanges = next.size() != rows.size();
    beginResetModel();
    rows = std::move(next);
    endResetModel();
    if (countChanges) emit countChanged();
  }
  // The choice moved: every row's `role` may read otherwise now.
  void choiceMoved(int role) {
    if (count() > 0) emit dataChanged(index(0), index(count() - 1), {role});
  }
};

}  // namespace app
