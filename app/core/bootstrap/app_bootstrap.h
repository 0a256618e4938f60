#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/app_info/app_info.h"
#include "runtime/clock.h"
#include "runtime/provider/provider.h"
#include "runtime/task.h"

namespace app {

class DeviceInfo;
class DioClient;

using StepBody = std::function<rt::Task<void>()>;

struct BootstrapOptions {
  // Added after the two environment overrides (tests replace services).
  std::vector<rt::Override> overrides;
  rt::Clock* clock = nullptr;
  // The process-wide objects unless a test hands its own.
  DioClient* dioClient = nullptr;
  DeviceInfo* deviceInfo = nullptr;
};

// The app's start-up: one provider container and the named, timed steps
// that build every service in it.
class AppBootstrap {
 public:
  explicit AppBootstrap(BootstrapOptions options = {});
  ~AppBootstrap();
  AppBootstrap(const AppBootstrap&) = delete;
  AppBootstrap& operator=(const AppBootstrap&) = delete;

  // Creates the container and runs the steps; fails with the first failing
  // ordinary step's error. Runs once.
  rt::Task<rt::ProviderContainer*> lazyBootstrap();

  // The container (null before lazyBootstrap). It stays here, also after a
  // failure, until released.
  rt::ProviderContainer* container() const { return container_.get(); }
  std::unique_ptr<rt::ProviderContainer> releaseContainer() { return std::move(container_); }
  // The name of the step that ended the start-up, once one did.
  const std::optional<QString>& failedStep() const { return failedStep_; }

  static rt::Task<void> _init(QString name, StepBody body, std::optional<rt::Millis> limit, rt::Clock& clock);
  // _init with a 1000 ms limit; any failure yields false and start-up goes on.
  static rt::Task<bool> _safeInit(QString name, StepBody body, rt::Clock& clock);
  static StepBody syncStep(std::function<void()> fn);

  // What every API request carries, from the loaded app identity, the device
  // and the distribution channel.
  static QVariantMap publicParams(const AppInfo& info, const DeviceInfo& device, const QString& channel);

 private:
  rt::Task<void> step(QString name, StepBody body);

  BootstrapOptions options_;
  std::unique_ptr<rt::ProviderContainer> container_;
  std::optional<QString> failedStep_;
};

}  // namespace app
