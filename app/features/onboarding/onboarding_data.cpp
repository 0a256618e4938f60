/*
 * Holds the fixed texts, icon names and colours of the introduction.
 */
#include "app/features/onboarding/onboarding_data.h"

namespace app {

const QList<OnboardingData>& onboardingPages() {
  // Built on the first call and kept until the process ends, so the returned reference stays
  // valid. The view model's last-page test, index above 1, relies on there being three entries.
  static const QList<OnboardingData> pages{
      {QStringLiteral("极速稳定连接"), QStringLiteral("专线优化技术，超低延迟，给您丝滑畅快的网络体验，告别卡顿烦恼"),
       QStringLiteral("rocket"), QColor(0x7C3AED), QColor(0x2563EB)},
      {QStringLiteral("高级安全防护"), QStringLiteral("高级加密技术保护您的网络活动，确保个人数据安全无泄漏风险"),
       QStringLiteral("shieldOutline"), QColor(0x16A34A), QColor(0x0D9488)},
      {QStringLiteral("全球节点覆盖"), QStringLiteral("50+国家/地区服务器任选，轻松访问全球内容资源"),
       QStringLiteral("globe"), QColor(0xEA580C), QColor(0xF59E0B)},
  };
  return pages;
}

}  // namespace app
