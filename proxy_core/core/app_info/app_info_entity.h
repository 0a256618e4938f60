#pragma once

#include <QHashFunctions>
#include <QString>

#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/app_info/release.h"

namespace proxy_core {

// What the running application is.
struct AppInfoEntity {
  QString name;
  QString packageName;
  QString version;
  QString buildNumber;
  Release release;
  QString operatingSystem;
  QString operatingSystemVersion;
  Environment environment = Environment::prod;

  bool operator==(const AppInfoEntity&) const = default;

  // For profile downloads.
  QString userAgent() const;
  // Three lines: name, version, build and environment; release; system.
  QString format() const;
  QString toString() const;
};

inline size_t qHash(const AppInfoEntity& e, size_t seed = 0) {
  return qHashMulti(seed, e.name, e.packageName, e.version, e.buildNumber, static_cast<int>(e.release.value()),
                    e.operatingSystem, e.operatingSystemVersion, static_cast<int>(e.environment));
}

}  // namespace proxy_core
