/*
 * Declares the engine-backed service and the state behind it: a status port with its stream, both
 * empty until init(), and a weak link to the groups watch. The operations return deferred results,
 * so calling one does not yet run it.
 */
#pragma once

#include <memory>

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/gen/singbox_native_library.h"
#include "proxy_core/singbox/service/active_groups_watch.h"
#include "proxy_core/singbox/service/singbox_service.h"
#include "runtime/receive_port.h"

namespace proxy_core {

// The engine service over the engine library's C entry points.
class FFISingboxService final : public SingboxService {
 public:
  using SingboxService::setup;

  FFISingboxService();
  ~FFISingboxService() override;

  rt::Task<void> init() override;
  // The debug argument has no effect here or in validateConfigByPath(): the engine is passed
  // false.
  Result setup(const QString& baseDir, const QString& workingDir, const QString& tempDir, bool debug) override;
  Result validateConfigByPath(const QString& path, const QString& tempPath, bool debug) override;
  Result changeOptions(const SingboxConfigOption& options) override;
  Result start(const QString& configPath, bool disableMemoryLimit) override;
  Result stop() override;
  Result restart(const QString& configPath, bool disableMemoryLimit) override;
  Result urlTest(const QString& groupTag) override;
  rt::ValueStream<Groups> watchActiveGroups() override;
  rt::ValueStream<SingboxStatus> statusStream() override;

  // The process's engine library, opened on first use (any thread).
  static std::shared_ptr<SingboxNativeLibrary> _box();

 private:
  Logger logger_;
  // Set by init() together with _status; a second init() throws if either is present.
  std::unique_ptr<rt::ReceivePort> _statusReceiver;
  std::optional<rt::ValueStream<SingboxStatus>> _status;
  // Weak, so that the leases alone own the watch and the engine's group client can stop while the
  // service lives on.
  std::weak_ptr<ActiveGroupsWatch> groupsWatch_;
};

}  // namespace proxy_core
