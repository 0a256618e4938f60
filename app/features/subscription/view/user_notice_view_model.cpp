/*
 * Follows the remote configuration and turns its pay notice into the lines of the purchase notice.
 * The listener derives loading flag, error text and lines from each new state, and signals only
 * when one of them differs.
 */
#include "app/features/subscription/view/user_notice_view_model.h"

#include "app/core/view/view_scope.h"
#include "app/features/update/app_config.h"
#include "runtime/provider/provider_container.h"

namespace app {

UserNoticeViewModel::UserNoticeViewModel(QObject* parent) : QObject(parent) {
  auto& c = ViewScope::current().container();
  sub_ = c.listen(
      appConfigProvider,
      [this](const auto*, const rt::AsyncValue<std::optional<AppConfigModel>>& next) {
        const bool loading = next.isLoading();
        const QString error = next.hasError() ? QStringLiteral("加载须知失败: ") + next.errorText() : QString();
        // No lines while there is no data. A configuration that loaded as none does count as data
        // and brings the built-in lines.
        const QStringList lines = next.hasData() ? noticeLines(*next.valueOrNull()) : QStringList();
        if (loading == loading_ && error == errorText_ && lines == lines_) return;
        loading_ = loading;
        errorText_ = error;
        lines_ = lines;
        emit changed();
      },
      true);
}

QStringList UserNoticeViewModel::noticeLines(const std::optional<AppConfigModel>& config) {
  const QString notice = config ? config->payNotice.trimmed() : QString();
  // Covers both a missing configuration and a notice of nothing but whitespace.
  if (notice.isEmpty())
    return {
        QStringLiteral("1、尊敬的用户您好--欢迎先体验后付费"),
        QStringLiteral("2、购买会员服务请不要切换其他页面，耐心等待支付完成"),
        QStringLiteral("3、充值成功不到账请重启应用或反馈给我们，我们将及时解决"),
        QStringLiteral("4、我们的应用仅支持大陆境内(特指中国大陆地区)能访问及合规的网站进行加速，不提供不合规的用途")};
  QStringList out;
  for (const QString& piece : notice.split(QLatin1Char('\n')))
    if (!piece.trimmed().isEmpty()) out.push_back(piece);
  return out;
}

}  // namespace app
