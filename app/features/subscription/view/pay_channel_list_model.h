#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <optional>

#include "app/features/subscription/models/pay_channel.h"

namespace app {

// The channel tiles: label, logo, disc colour and whether it is chosen.
class PayChannelListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
  enum Role { NameRole = Qt::UserRole + 1, KeyRole, IconRole, DiscColorRole, SelectedRole };

  using QAbstractListModel::QAbstractListModel;

  void setChannels(QList<PayChannel> channels);
  void setSelectedKey(std::optional<QString> key);
  int count() const { return static_cast<int>(channels_.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  QList<PayChannel> channels_;
  std::optional<QString> selected_;
};

}  // namespace app
