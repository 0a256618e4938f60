#pragma once

#include <QString>

namespace embedding {
class BinaryMessenger;
}

namespace app {

// The analytics service, reached over its method channel. This platform has
// no receiver for it, so the calls fail; they are never awaited and their
// failures have no effect.
class UmengAnalytics {
 public:
  static constexpr const char* kChannel = "com.tidewren/analytics";

  explicit UmengAnalytics(embedding::BinaryMessenger* messenger) : messenger_(messenger) {}

  void initCommon(const QString& firstKey, const QString& secondKey, const QString& channel) const;
  void setPageCollectionModeManual() const;

 private:
  embedding::BinaryMessenger* messenger_;
};

}  // namespace app
