/*
 * Gives tests a temporary directory holding both database and configs, and a fake engine behind
 * the real service class. SetUp points the loader at the fake library and resets it; TearDown
 * drains events before taking the path back.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "fake_engine/fake_engine_control.h"
#include "proxy_core/core/database/app_database.h"
#include "proxy_core/core/http_client/dio_http_client.h"
#include "proxy_core/features/profile/data/profile_path_resolver.h"
#include "proxy_core/gen/singbox_library_loader.h"
#include "proxy_core/singbox/service/ffi_singbox_service.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"

namespace testing_support {

// A working directory, a database file, the fake engine and a download
// client on a fake clock: what the profile repository works with.
class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    proxy_core::SingboxLibraryLoader::setPathForTesting(QString::fromUtf8(FAKE_CORE_PATH));
    fake_reset();
  }
  void TearDown() override {
    // Queued work may still need the engine, so it runs before the library path is cleared.
    drainEvents();
    proxy_core::SingboxLibraryLoader::setPathForTesting(std::nullopt);
  }

  QStringList configFiles() const { return QDir(paths.directory()).entryList(QDir::Files, QDir::Name); }
  // Temporary and staged files that should never outlive an operation.
  QStringList leftovers() const {
    return QDir(paths.directory())
        .entryList({QStringLiteral("*.tmp.json"), QStringLiteral("*.staged.json")}, QDir::Files);
  }
  // A file that cannot be opened reads as empty, so a missing file needs its own existence check.
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Declared first because paths and database are built from it, and destroyed last, after they
  // have gone.
  QTemporaryDir work;
  FakeClock clock;
  proxy_core::ProfilePathResolver paths{work.path()};
  // The path is copied into the callback, so a database still shared elsewhere does not refer back
  // to the fixture.
  std::shared_ptr<proxy_core::AppDatabase> db = std::make_shared<proxy_core::AppDatabase>(
      [dir = work.path()] { return QDir(dir).filePath(QStringLiteral("db.sqlite")); });
  std::shared_ptr<proxy_core::SingboxService> engine = std::make_shared<proxy_core::FFISingboxService>();
  std::shared_ptr<proxy_core::DioHttpClient> http =
      std::make_shared<proxy_core::DioHttpClient>(QStringLiteral("UA"), clock);
};

}  // namespace testing_support
