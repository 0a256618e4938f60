#include "app/features/subscription/view/pay_channel_list_model.h"

#include <QColor>

namespace app {

namespace {
bool sameChannels(const QList<PayChannel>& a, const QList<PayChannel>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].key != b[i].key || a[i].type != b[i].type) return false;
  return true;
}
}  // namespace

void PayChannelListModel::setChannels(QList<PayChannel> channels) {
  if (sameChannels(channels, channels_)) return;
  const bool countChanges = channels.size() != channels_.size();
  beginResetModel();
  channels_ = std::move(channels);
  endResetModel();
  if (countChanges) emit countChanged();
}

void PayChannelListModel::setSelectedKey(std::optional<QString> key) {
  if (key == selected_) return;
  selected_ = std::move(key);
  if (!channels_.isEmpty()) emit dataChanged(index(0), index(count() - 1), {SelectedRole});
}

int PayChannelListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant PayChannelListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const auto& c = channels_.at(index.row());
  switch (role) {
    case NameRole:
      return c.name;
    case KeyRole:
      return c.key;
    case IconRole:
      return c.type == PayChannelType::alipay ? QStringLiteral("qrc:/assets/images/pay_ali.png")
                                              : QStringLiteral("qrc:/assets/images/pay_wechat.png");
    case DiscColorRole:
      if (c.type == PayChannelType::wechat) return QColor(0xE8F7EE);
      if (c.type == PayChannelType::alipay) return QColor(0xE6F0FD);
      return QColor(0xF1F3F5);
    case SelectedRole:
      return selected_ && *selected_ == c.key;
    default:
      return {};
  }
}

QHash<int, QByteArray> PayChannelListModel::roleNames() const {
  return {{NameRole, "name"},
          {KeyRole, "key"},
          {IconRole, "icon"},
          {DiscColorRole, "discColor"},
          {SelectedRole, "selected"}};
}

}  // namespace app
