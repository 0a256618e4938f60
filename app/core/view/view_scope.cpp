/*
 * Builds the router and the two root hosts around one container and publishes the scope through a
 * file-level pointer, which current() reads.
 */
#include "app/core/view/view_scope.h"

#include <stdexcept>

#include "app/core/router/app_router.h"
#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"

namespace app {

namespace {
ViewScope* g_current = nullptr;
}

ViewScope::ViewScope(rt::ProviderContainer& container) : container_(container) {
  if (g_current) throw std::logic_error("a view scope already exists");
  g_current = this;
  router_ = std::make_unique<AppRouter>(container);
  dialogs_ = std::make_unique<DialogHost>(container);
  snackBars_ = std::make_unique<SnackBarHost>(container);
}

ViewScope::~ViewScope() {
  // Hosts first: their answers may still navigate.
  snackBars_.reset();
  dialogs_.reset();
  router_.reset();
  // Cleared last, so current() still answers while the hosts and the router are being destroyed.
  if (g_current == this) g_current = nullptr;
}

ViewScope& ViewScope::current() {
  if (!g_current) throw std::logic_error("no view scope: the start-up (or the test) creates one first");
  return *g_current;
}

bool ViewScope::exists() { return g_current != nullptr; }

}  // namespace app
