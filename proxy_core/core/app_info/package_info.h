#pragma once

#include <QString>

namespace proxy_core {

// The package information that the host set on the application object.
struct PackageInfo {
  QString appName;
  QString packageName;
  QString version;
  QString buildNumber;

  // A version of the form "1.2.3+45" carries its build number after the "+";
  // without one the whole version stands for the build number too.
  static PackageInfo fromPlatform();
};

}  // namespace proxy_core
