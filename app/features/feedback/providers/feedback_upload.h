#pragma once

#include <QString>
#include <optional>

#include "app/core/upload/qiniu_runtime_config.h"
#include "app/features/update/app_config_model.h"
#include "runtime/task.h"

namespace rt {
class ProviderContainer;
}

namespace app {

// The storage settings for screenshots: those of the remote configuration,
// or, when there is none, the build's settings ("qiniu_access_key",
// "qiniu_secret_key", "qiniu_bucket", "qiniu_download_host", "qiniu_domain").
QiniuRuntimeConfig feedbackStorageConfig(const std::optional<AppConfigModel>& config);

// Without keys nothing can be signed, so nothing can be attached.
bool canAttachScreenshots(const QiniuRuntimeConfig& config);

// "feedback/<ms>_<file name>".
QString feedbackObjectKey(qint64 epochMillis, const QString& filePath);

// Picks one picture, appends it and uploads it; the item ends with its
// address or without one. Runs on after the page closed.
rt::Task<void> addFeedbackScreenshot(rt::ProviderContainer& container);

}  // namespace app
