#pragma once

#include <QString>
#include <QUrl>
#include <memory>

#include "runtime/provider/provider.h"
#include "runtime/task.h"

namespace app {

// Opens addresses outside the app. Tests replace it: the real one starts
// the desktop's browser.
class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  // In an external application (the browser).
  virtual bool openExternal(const QUrl& url);
  // In the platform's default way.
  virtual bool openDefault(const QUrl& url);
  // In the app's own web view ("/webview"); whether the page opened.
  virtual rt::Task<bool> openInApp(QString url);
  virtual void copyToClipboard(const QString& text);
};

inline const rt::Provider<std::shared_ptr<UrlLauncher>> urlLauncherProvider("urlLauncherProvider", [](rt::Ref&) {
  return std::make_shared<UrlLauncher>();
});

}  // namespace app
