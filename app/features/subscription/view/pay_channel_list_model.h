/*
 * Keeps the channel rows and the chosen key apart, so replacing the rows leaves the choice
 * standing.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QString>
#include <optional>

#include "app/features/subscription/models/pay_channel.h"
#include "app/features/subscription/view/chosen_rows_model.h"

namespace app {

// The channel tiles: label, logo, disc colour and whether it is chosen.
class PayChannelListModel : public ChosenRowsModel {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  // Starts above Qt::UserRole to stay clear of Qt's own roles; a role added here also needs its
  // name in roleNames() for QML to reach it.
  enum Role { NameRole = Qt::UserRole + 1, KeyRole, IconRole, DiscColorRole, SelectedRole };

  using ChosenRowsModel::ChosenRowsModel;

  void setChannels(QList<PayChannel> channels);
  void setSelectedKey(std::optional<QString> key);
  int count() const override { return static_cast<int>(channels_.size()); }

  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<PayChannel> channels_;
  // May hold a key that no row has; then no row is marked.
  std::optional<QString> selected_;
};

}  // namespace app
