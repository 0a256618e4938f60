/*
 * Calls the native plug-in through its method channel and checks the replies. The fixture
 * registers the plug-in on a messenger of its own and the channel sends over that same messenger,
 * so no host process is needed. On Linux the expected platform text is worked out separately, from
 * the os-release file.
 */
#include "host/plugin/kr_singbox_plugin.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSysInfo>

#include "support/event_loop.h"

namespace {

using embedding::MethodChannel;
using testing_support::await;

class KrSingboxPluginTest : public ::testing::Test {
 protected:
  void SetUp() override { KrSingboxPlugin::registerWithRegistrar(&registrar); }

  // Declared first because the registrar and the channel are given its address: members are built
  // in this order and destroyed in reverse.
  embedding::BinaryMessenger messenger;
  embedding::PluginRegistrar registrar{QStringLiteral("KrSingboxPlugin"), &messenger};
  MethodChannel channel{&messenger, QStringLiteral("kr_singbox_plugin")};
};

QString osReleasePrettyName() {
  QFile file(QStringLiteral("/etc/os-release"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith("PRETTY_NAME=")) {
      QString value = QString::fromUtf8(line.mid(12)).trimmed();
      // The quotes are optional in the file and are removed only as a pair: "Name 1" becomes Name
      // 1. The size check keeps a lone quote from counting as both ends.
      if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
        value = value.mid(1, value.size() - 2);
      }
      return value;
    }
  }
  return {};
}

TEST_F(KrSingboxPluginTest, PlatformVersionNamesTheSystem) {
  const embedding::MethodResult r = await(channel.invokeMethod(QStringLiteral("getPlatformVersion")));
  ASSERT_TRUE(r.isSuccess()) << r.toString().toStdString();
  ASSERT_TRUE(r.value().isString());
  const QString text = r.value().toString();
#if defined(Q_OS_MACOS)
  EXPECT_TRUE(text.startsWith(QLatin1String("macOS "))) << text.toStdString();
#else
  EXPECT_TRUE(text.startsWith(QLatin1String("Linux "))) << text.toStdString();
  if (const QString pretty = osReleasePrettyName(); !pretty.isEmpty()) {
    EXPECT_EQ(text, QStringLiteral("Linux ") + pretty);
  }
#endif
}

TEST_F(KrSingboxPluginTest, OtherMethodsAreNotImplemented) {
  // Names match exactly: another case, a longer name and an empty one are all refused.
  for (const char* method : {"getplatformversion", "getPlatformVersion2", "", "startService"}) {
    SCOPED_TRACE(method);
    EXPECT_TRUE(await(channel.invokeMethod(QString::fromLatin1(method), QCborValue(1))).isNotImplemented());
  }
}

}  // namespace
