/*
 * Serves the channel rows to QML and works out the chosen mark on reading, by comparing each row's
 * key with the selected one, so a new choice needs only a data change and no reset.
 */
#include "app/features/subscription/view/pay_channel_list_model.h"

#include <QColor>

namespace app {

void PayChannelListModel::setChannels(QList<PayChannel> channels) { replaceRows(channels_, std::move(channels)); }

void PayChannelListModel::setSelectedKey(std::optional<QString> key) {
  if (key == selected_) return;
  selected_ = std::move(key);
  choiceMoved(SelectedRole);
}

QVariant PayChannelListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const auto& c = channels_.at(index.row());
  switch (role) {
    case NameRole:
      return c.name;
    case KeyRole:
      return c.key;
    case IconRole:
      // Anything but alipay gets the WeChat logo, so an unknown channel shows it on the third disc
      // colour below.
      return c.type == PayChannelType::alipay ? QStringLiteral("qrc:/assets/images/pay_ali.png")
                                              : QStringLiteral("qrc:/assets/images/pay_wechat.png");
    case DiscColorRole:
      // QColor ignores the alpha byte of a plain RGB number, so these are opaque.
      if (c.type == PayChannelType::wechat) return QColor(0xE8F7EE);
      if (c.type == PayChannelType::alipay) return QColor(0xE6F0FD);
      return QColor(0xF1F3F5);
    case SelectedRole:
      // Rows that share a key are all marked together.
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
