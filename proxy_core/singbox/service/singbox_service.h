#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "proxy_core/singbox/model/singbox_config_option.h"
#include "proxy_core/singbox/model/singbox_outbound_group.h"
#include "proxy_core/singbox/model/singbox_status.h"
#include "runtime/task.h"
#include "runtime/value_stream.h"

namespace proxy_core {

// The proxy core's gateway to the engine. Every engine operation is a
// deferred result: running it makes the blocking call on a worker and
// yields the engine's failure text unchanged, or success. Exceptions (the
// library cannot be opened, a symbol is missing) are raised when run.
class SingboxService {
 public:
  using Result = rt::Deferred<void, QString>;
  using Groups = std::vector<SingboxOutboundGroup>;

  virtual ~SingboxService() = default;

  // The engine service of this process (an FFISingboxService).
  static std::shared_ptr<SingboxService> create();

  // Opens the status port and its stream; touches no engine. Once only.
  virtual rt::Task<void> init() = 0;

  // Needs init(). Paths in the order the engine takes them.
  virtual Result setup(const QString& baseDir, const QString& workingDir, const QString& tempDir, bool debug) = 0;
  // Any directory record with baseDir, workingDir and tempDir.
  template <class Dirs>
  Result setup(const Dirs& dirs, bool debug) {
    return setup(dirs.baseDir, dirs.workingDir, dirs.tempDir, debug);
  }

  // On success the engine has written the validated configuration to `path`.
  virtual Result validateConfigByPath(const QString& path, const QString& tempPath, bool debug) = 0;
  virtual Result changeOptions(const SingboxConfigOption& options) = 0;
  virtual Result start(const QString& configPath, bool disableMemoryLimit) = 0;
  virtual Result stop() = 0;
  virtual Result restart(const QString& configPath, bool disableMemoryLimit) = 0;
  // Success only means the test was accepted; delays arrive as group messages.
  virtual Result urlTest(const QString& groupTag) = 0;

  // UI thread. The engine's outbound groups while the stream is listened to;
  // malformed or "error:" messages are error events. Throws rt::Error with
  // the engine's text when the engine refuses to report them.
  virtual rt::ValueStream<Groups> watchActiveGroups() = 0;

  // Replaying: a new listener first gets the current status (stopped at
  // first). Needs init().
  virtual rt::ValueStream<SingboxStatus> statusStream() = 0;
};

}  // namespace proxy_core
