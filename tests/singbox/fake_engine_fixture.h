/*
 * Gives each test an initialised service over the fake engine, with the fake's call log as a list
 * and a way to run a deferred operation to completion.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "fake_engine/fake_engine_control.h"
#include "proxy_core/gen/singbox_library_loader.h"
#include "proxy_core/singbox/service/ffi_singbox_service.h"
#include "support/event_loop.h"

// A fresh, initialised service over the fake engine library.
class FakeEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    proxy_core::SingboxLibraryLoader::setPathForTesting(QString::fromUtf8(FAKE_CORE_PATH));
    fake_reset();
    service = std::make_shared<proxy_core::FFISingboxService>();
    testing_support::await(service->init());
  }
  void TearDown() override {
    // The order matters: the service goes first, then the events it left queued are run while the
    // fake is still the chosen library, and only then is the path override cleared.
    service.reset();
    testing_support::drainEvents();
    proxy_core::SingboxLibraryLoader::setPathForTesting(std::nullopt);
  }

  // The fake logs one call per line; skipping empty parts makes an empty log an empty list, not
  // one blank entry.
  static QStringList calls() { return QString::fromUtf8(fake_calls()).split('\n', Qt::SkipEmptyParts); }

  // Runs a deferred result to its end.
  static std::expected<void, QString> run(const proxy_core::SingboxService::Result& op) {
    return testing_support::await(op());
  }

  std::shared_ptr<proxy_core::FFISingboxService> service;
};
