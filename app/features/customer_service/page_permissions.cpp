/*
 * Answers a page's permission request from the requester's origin and the user's remembered
 * choices.
 */
#include "app/features/customer_service/page_permissions.h"

#include "app/features/common/web_address.h"

namespace app {

PagePermissions::Decision PagePermissions::decide(const QUrl& requester, int feature) const {
  // featureName() doubles as the list of supported features: number 7 has no name and is denied
  // without a question.
  if (featureName(feature).isEmpty() || !isSameWebOrigin(requester, origin_)) return Decision::deny;
  const auto it = answers_.find(feature);
  if (it == answers_.end()) return Decision::ask;
  return it->second ? Decision::grant : Decision::deny;
}

QString PagePermissions::featureName(int feature) {
  switch (feature) {
    case audioCapture:
      return QStringLiteral("麦克风");
    case videoCapture:
      return QStringLiteral("摄像头");
    case audioVideoCapture:
      return QStringLiteral("摄像头和麦克风");
    case geolocation:
      return QStringLiteral("位置信息");
    // Both numbers read the same to the user, yet their answers are remembered separately, by
    // number.
    case desktopVideoCapture:
    case desktopAudioVideoCapture:
      return QStringLiteral("屏幕共享");
    case notifications:
      return QStringLiteral("通知");
    default:
      return {};
  }
}

}  // namespace app
