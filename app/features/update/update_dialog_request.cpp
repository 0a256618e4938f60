/*
 * Turns an update answer into a request for the UpdateDialog component: forceUpdate both blocks
 * dismissal and reaches the dialog as a property, and a missing changelog becomes an empty string.
 */
#include "app/features/update/update_dialog_request.h"

namespace app {

DialogRequest updateDialogRequest(const AppUpdateInfo& info) {
  DialogRequest request;
  request.dismissible = !info.forceUpdate;
  request.component = QStringLiteral("UpdateDialog");
  request.properties = {{QStringLiteral("forceUpdate"), info.forceUpdate},
                        {QStringLiteral("versionText"), QStringLiteral("v") + info.latestVersion},
                        {QStringLiteral("changelog"), info.changelog.value_or(QString())},
                        {QStringLiteral("downloadUrl"), info.downloadUrl}};
  return request;
}

}  // namespace app
