#pragma once

#include <QString>
#include <QUrl>
#include <map>
#include <optional>

namespace app {

// What the customer-service page may use (camera, microphone, ...): only
// its own origin may ask; the user answers once per feature, and that
// answer holds while the page lives.
class PagePermissions {
 public:
  // The web view's feature numbers.
  enum Feature {
    audioCapture = 0,
    videoCapture = 1,
    audioVideoCapture = 2,
    geolocation = 3,
    desktopVideoCapture = 4,
    desktopAudioVideoCapture = 5,
    notifications = 6,
  };
  enum class Decision { grant, deny, ask };

  void setOrigin(const QUrl& origin) { origin_ = origin; }

  Decision decide(const QUrl& requester, int feature) const;
  void remember(int feature, bool granted) { answers_[feature] = granted; }

  // "摄像头和麦克风", ...; empty for a feature this page never asks for.
  static QString featureName(int feature);

 private:
  QUrl origin_;
  std::map<int, bool> answers_;
};

}  // namespace app
