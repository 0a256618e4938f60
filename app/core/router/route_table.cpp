/*
 * Maps a location to the page that shows it. findRoute cuts the location down to its path with
 * locationPath and compares that with the entries of one fixed table. The router stores the
 * returned pointers in its stack entries, so the table has to outlive them and stay unchanged.
 */
#include "app/core/router/route_table.h"

namespace app {

const std::vector<Route>& appRoutes() {
  // Built on the first call and constant from then on, so pointers to its elements remain valid
  // while the program runs.
  static const std::vector<Route> routes{
      {QStringLiteral("/onboarding"), QStringLiteral("OnboardingScreen"), QStringLiteral("欢迎使用")},
      {QStringLiteral("/nodes"), QStringLiteral("NodeSelectionScreen"), QStringLiteral("选择节点")},
      {QStringLiteral("/connection-optimization"), QStringLiteral("ConnectionOptimizationScreen"),
       QStringLiteral("优化连接稳定性")},
      {QStringLiteral("/orders"), QStringLiteral("OrdersScreen"), QStringLiteral("我的订单")},
      {QStringLiteral("/notifications"), QStringLiteral("NotificationsScreen"), QStringLiteral("消息通知")},
      {QStringLiteral("/about"), QStringLiteral("AboutScreen"), QStringLiteral("关于我们")},
      {QStringLiteral("/tutorial"), QStringLiteral("TutorialScreen"), QStringLiteral("使用教程")},
      {QStringLiteral("/webview"), QStringLiteral("WebViewScreen"), QString()},
      {QStringLiteral("/customer-service"), QStringLiteral("CustomerServiceScreen"), QStringLiteral("在线客服")},
      {QStringLiteral("/feedback"), QStringLiteral("FeedbackScreen"), QStringLiteral("反馈建议")},
      {QStringLiteral("/feedback-history"), QStringLiteral("FeedbackHistoryScreen"), QStringLiteral("历史反馈")},
      {QStringLiteral("/device-management"), QStringLiteral("DeviceManagementScreen"), QStringLiteral("设备管理")},
      {QStringLiteral("/account-deletion"), QStringLiteral("AccountDeletionScreen"), QStringLiteral("注销账户")},
      {QStringLiteral("/login"), QStringLiteral("LoginScreen"), QStringLiteral("登录")},
      {QStringLiteral("/register"), QStringLiteral("RegisterScreen"), QStringLiteral("注册")},
      {QStringLiteral("/forgot-password"), QStringLiteral("ForgotPasswordScreen"), QStringLiteral("忘记密码")},
      {QStringLiteral("/bind-account"), QStringLiteral("BindAccountScreen"), QStringLiteral("绑定账号")},
      {QStringLiteral("/invite"), QStringLiteral("InviteScreen"), QStringLiteral("邀请好友")},
      // The shell route: one MainScreen around the three tab pages.
      {QStringLiteral("/home"), kMainScreenPage, QStringLiteral("主页"), 0},
      {QStringLiteral("/subscription"), kMainScreenPage, QStringLiteral("套餐"), 1},
      {QStringLiteral("/profile"), kMainScreenPage, QStringLiteral("我的"), 2},
  };
  return routes;
}

QString locationPath(const QString& location) {
  const qsizetype q = location.indexOf(QLatin1Char('?'));
  const qsizetype h = location.indexOf(QLatin1Char('#'));
  // The path ends at whichever mark comes first, or at the end of the text without one. For
  // "/orders#a?b" the '?' at 9 is found first, then the '#' at 7 replaces it, leaving "/orders".
  qsizetype end = location.size();
  if (q >= 0) end = q;
  if (h >= 0 && h < end) end = h;
  return location.left(end);
}

const Route* findRoute(const QString& location) {
  const QString path = locationPath(location);
  // The match is exact and case-sensitive: "/orders?x=1" finds its route, but "/orders/" and
  // "/Orders" do not. Paths must be unique, since the first match wins.
  for (const Route& r : appRoutes()) {
    if (r.path == path) return &r;
  }
  // AppRouter::apply turns this into a failed navigation and leaves the stack as it was.
  return nullptr;
}

}  // namespace app
