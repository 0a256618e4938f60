#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "app/core/network/dio_client.h"
#include "app/core/network/dio_client_provider.h"
#include "app/features/auth/state/auth.h"
#include "app/features/feedback/providers/feedback_images_provider.h"
#include "runtime/provider/provider.h"
#include "runtime/settings.h"
#include "support/event_loop.h"
#include "support/files.h"
#include "support/guest_api_client.h"
#include "support/qml/qml_screen_fixture.h"
#include "support/stand_in_suite.h"

namespace feedback_test {

// The files the picker hands out next, oldest first.
inline QStringList& picks() {
  // A static inside an inline function is one queue for the whole program, so it also outlives a
  // single test.
  static QStringList queue;
  return queue;
}

// Each pick removes the front entry; an empty queue yields nullopt, meaning no file was picked.
inline rt::Task<std::optional<QString>> pickNext() {
  if (picks().isEmpty()) co_return std::nullopt;
  co_return picks().takeFirst();
}

// A sign-in holder a test switches by hand.
class TestAuth : public app::Auth {
 public:
  app::AuthState build() override { return {}; }
  // An empty id signs out and leaves user unset; any other id serves as both id and account. The
  // whole state is replaced, so nothing of the previous user remains.
  void become(const QString& userId) {
    app::AuthState s;
    s.isLoggedIn = !userId.isEmpty();
    if (s.isLoggedIn) s.user = app::User{.id = userId, .account = userId};
    setState(s);
  }
};

// A screen of the feedback pages against the stand-in API server and its
// storage service, signed in as a guest.
class StandInScreenFixture : public testing_support::StandInSuite<testing_support::QmlScreenFixture> {
 protected:
  void SetUp() override {
    StandInSuite::SetUp();
    // A skip or a fatal failure in the base only returns from the base's own SetUp, so it has to
    // be checked before the server is used.
    if (IsSkipped() || HasFatalFailure()) return;
    QStandardPaths::setTestModeEnabled(true);
    const QString error = testing_support::signInAsGuest(app::DioClient::instance(), QStringLiteral("qz_feedback"));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Drops what an earlier test left in the shared queue.
    picks().clear();
    // The screens get the very client that has just signed in.
    overrides.push_back(app::dioClientProvider.overrideWithValue(&app::DioClient::instance()));
    overrides.push_back(app::imagePickerProvider.overrideWithValue(&pickNext));
    overrides.push_back(app::authProvider.overrideWith([] { return std::make_shared<TestAuth>(); }));
  }

  // parse throws when the hook's reply is not JSON, which fails the test at that point.
  nlohmann::json hookJson(const QByteArray& method, const QString& name, const QByteArray& body = {}) {
    return nlohmann::json::parse(server().hook(method, name, body).toStdString());
  }
  void force(const nlohmann::json& order) {
    server().hook("POST", QStringLiteral("force"), QByteArray::fromStdString(order.dump()));
  }

  QTemporaryDir dir;
};

}  // namespace feedback_test
