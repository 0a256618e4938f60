#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace testing_support {

// Sets the process's local time zone (TZ) for one scope, so that a check of
// "shown in local time" also fails on a machine that runs on UTC.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~LocalZone() {
    if (had_)
      qputenv("TZ", old_);
    else
      qunsetenv("TZ");
    tzset();
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

 private:
  QByteArray old_;
  bool had_;
};

}  // namespace testing_support
