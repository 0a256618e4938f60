/*
 * Picks dialog-backed prompts if a view scope exists at the moment of the call, and silent ones
 * otherwise.
 */
#include "app/features/connect/dialogs/connect_prompts.h"

#include "app/core/view/view_scope.h"
#include "app/features/connect/dialogs/dialog_connect_prompts.h"

namespace app {

std::shared_ptr<ConnectPrompts> makeConnectPrompts() {
  if (ViewScope::exists()) return std::make_shared<DialogConnectPrompts>();
  return std::make_shared<SilentConnectPrompts>();
}

}  // namespace app
