#pragma once

#include "app/core/view/dialog_request.h"
#include "app/features/update/app_update_info.h"

namespace app {

// The update dialog for an answer; a tap outside closes it only when the
// update is optional.
DialogRequest updateDialogRequest(const AppUpdateInfo& info);

}  // namespace app
