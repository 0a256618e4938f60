#include <QByteArray>
#include <ctime>

// Local time in these tests is eight hours ahead of UTC, however the binary
// is started (ctest also sets TZ).
namespace {
const bool shanghaiTimeZone = [] {
  qputenv("TZ", "Asia/Shanghai");
  tzset();
  return true;
}();
}  // namespace
