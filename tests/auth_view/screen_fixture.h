#pragma once

#include "app/features/auth/state/auth.h"
#include "support/qml/app_view_fixture.h"

namespace auth_view_test {

// The sign-in pages on the app's root view.
class ScreenFixture : public testing_support::AppViewFixture {
 protected:
  app::AuthState authState() { return container().read(app::authProvider); }
};

}  // namespace auth_view_test
