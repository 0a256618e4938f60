/*
 * Checks that one process at a time owns a socket path. The first SingleInstance to claim() it
 * gets true; a later one gets false and makes the owner's raise callback run. The tests use real
 * Unix sockets in temporary folders and play both sides in one process, so the owner's side is
 * driven by running the event loop.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>

#include "app/core/single_instance/single_instance.h"
#include "support/event_loop.h"

using app::SingleInstance;

namespace {

// A socket file that nobody listens on, as a crashed process leaves it.
bool leaveStaleSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  // Zeroing the address also supplies the terminator after the copied path.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = path.toLocal8Bit();
  // A path as long as sun_path is refused too, because it would leave no room for the terminating
  // zero. With the 108 bytes Linux has, 107 is the longest that fits.
  if (bytes.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return false;
  std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  // Closing a bound Unix socket does not remove its file, which is what makes the path stale.
  return bound && QFileInfo::exists(path);
}

}  // namespace

// A trailing slash must not matter, or one data folder could get two owners. Different folders get
// different sockets, so they do not block each other.
TEST(SingleInstance, TheSocketFollowsTheDataFolder) {
  const QString a = SingleInstance::socketPathFor("/home/a/.local/share/青隼");
  EXPECT_EQ(a, SingleInstance::socketPathFor("/home/a/.local/share/青隼/"));
  EXPECT_NE(a, SingleInstance::socketPathFor("/home/b/.local/share/青隼"));
}

TEST(SingleInstance, ALaterLaunchAsksTheFirstToRaiseItsWindow) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.sock");
  SingleInstance first(path);
  int raised = 0;
  first.setOnRaise([&] { ++raised; });
  ASSERT_TRUE(first.claim());
  // Owner-only: nobody else may talk to the running app.
  EXPECT_EQ(QFileInfo(path).permissions() &
                (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup),
            QFileDevice::Permissions());

  SingleInstance second(path);
  EXPECT_FALSE(second.claim());
  // claim() returns before the raise is seen, so the loop has to run until the callback has
  // counted it.
  ASSERT_TRUE(testing_support::processUntil([&] { return raised == 1; }));

  // A third launch shows that the owner goes on listening after its first raise.
  SingleInstance third(path);
  EXPECT_FALSE(third.claim());
  ASSERT_TRUE(testing_support::processUntil([&] { return raised == 2; }));
}

TEST(SingleInstance, ASocketLeftByACrashDoesNotBlockTheStart) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.sock");
  ASSERT_TRUE(leaveStaleSocket(path));
  SingleInstance instance(path);
  EXPECT_TRUE(instance.claim());
  SingleInstance later(path);
  // The failed second claim proves that the path is really owned again, not merely that claim()
  // answered true.
  EXPECT_FALSE(later.claim());
}
