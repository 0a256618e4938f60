#pragma once

#include <QString>
#include <QStringView>

namespace proxy_core {

// The distribution channel of the build.
class Release {
 public:
  enum Value { general, googlePlay };

  constexpr Release(Value value = general) : value_(value) {}  // NOLINT: implicit on purpose

  // The build's release (see KR_RELEASE); general when none is set.
  static Release read();
  // The first release whose key is `key`; general when none matches.
  static Release fromKey(QStringView key);

  Value value() const { return value_; }
  QString key() const;   // "general", "google-play"
  QString name() const;  // "general", "googlePlay"
  QString toString() const { return QStringLiteral("Release.") + name(); }
  bool operator==(const Release&) const = default;

 private:
  Value value_;
};

}  // namespace proxy_core
