/*
 * Implements the engine service by wrapping each request in a deferred call that runs on a worker
 * and reports the engine's text as the failure. Status messages take another path: init() opens a
 * port and a seeded stream, setup() gives the port number to the engine, and arriving messages are
 * decoded into the stream. Group messages come through one watch that concurrent watchers share.
 * init() has to come before setup() and statusStream(), which throw otherwise.
 */
#include "proxy_core/singbox/service/ffi_singbox_service.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "proxy_core/gen/singbox_library_loader.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace {

using Outcome = std::expected<void, QString>;

// Runs one engine call on a worker; the empty text is success.
rt::Task<Outcome> runCall(std::function<QString(SingboxNativeLibrary&)> call) {
  // A named callable: g++ 12 destroys a temporary argument of a coroutine
  // called inside co_await twice.
  auto work = [call = std::move(call)] { return call(*FFISingboxService::_box()); };
  // The library is looked up inside the callable, so a first-time load also happens on the worker.
  // A returned "" becomes success; a text such as "bad config" becomes the error as it stands.
  const QString text = co_await rt::runOnWorker(std::move(work));
  if (text.isEmpty()) co_return Outcome{};
  co_return std::unexpected(text);
}

SingboxService::Result deferred(std::function<QString(SingboxNativeLibrary&)> call) {
  // Each run copies the call, so a result can be run more than once; nothing reaches the engine
  // until then.
  return [call = std::move(call)] { return runCall(call); };
}

// Shared by the stream's hook and the port's handler: messages queue in pending until subscribed
// turns true, and it is not reset afterwards.
struct StatusPipeline {
  bool subscribed = false;
  std::vector<QByteArray> pending;
};

// One status message into the stream: a status, or the error that it is.
void decodeStatus(rt::ValueStream<SingboxStatus> status, const QByteArray& message) {
  // A message that fails to decode becomes an error event instead of an exception in the port's
  // handler.
  try {
    status.add(SingboxStatus::fromMessage(message));
  } catch (...) {
    status.addError(std::current_exception());
  }
}

// The flag is negative and the text positive: disableMemoryLimit = true gives "memory limit:
// [false]".
QString memoryLimitText(bool disableMemoryLimit) {
  return QStringLiteral("memory limit: [") + (disableMemoryLimit ? QStringLiteral("false") : QStringLiteral("true")) +
         QLatin1Char(']');
}

}  // namespace

std::shared_ptr<SingboxService> SingboxService::create() { return std::make_shared<FFISingboxService>(); }

FFISingboxService::FFISingboxService() : logger_(QStringLiteral("FFISingboxService")) {}

FFISingboxService::~FFISingboxService() = default;

// Static, so the deferred calls reach the library without capturing the service object.
std::shared_ptr<SingboxNativeLibrary> FFISingboxService::_box() { return SingboxLibraryLoader::library(); }

rt::Task<void> FFISingboxService::init() {
  if (_statusReceiver || _status) throw rt::Error(QStringLiteral("FFISingboxService is already initialized"));
  logger_.debug(QStringLiteral("initializing"));
  auto status = rt::ValueStream<SingboxStatus>::seeded(SingboxStatus::stopped());
  // The pipeline subscribes with the stream's first listener and stays
  // subscribed; what the port receives before that waits for it, in order.
  auto pipeline = std::make_shared<StatusPipeline>();
  // The hook refers to the stream weakly: a stream that owned a hook owning the stream would keep
  // itself alive.
  status.setHooks(
      [pipeline, weak = status.weak()] {
        if (pipeline->subscribed) return;
        pipeline->subscribed = true;
        auto stream = weak.lock();
        // The exchange empties pending before the replay starts, so the loop walks a list that
        // nothing else holds.
        for (const auto& message : std::exchange(pipeline->pending, {}))
          if (stream) decodeStatus(*stream, message);
      },
      [] {});
  _statusReceiver = std::make_unique<rt::ReceivePort>([status, pipeline](const QByteArray& message) {
    if (!pipeline->subscribed) {
      pipeline->pending.push_back(message);
      return;
    }
    decodeStatus(status, message);
  });
  _status = status;
  co_return;
}

SingboxService::Result FFISingboxService::setup(const QString& baseDir, const QString& workingDir,
                                                const QString& tempDir, bool /*debug*/) {
  // Checked when setup() is called, not when its result is run, so a missing init() throws
  // straight at the caller.
  if (!_statusReceiver) throw rt::Error(QStringLiteral("FFISingboxService::setup before init"));
  const std::int64_t port = _statusReceiver->port();
  // The engine's own debug mode stays off.
  return deferred([=](SingboxNativeLibrary& lib) {
    // The posting functions go in before setup() passes on the port that they post to.
    lib.setupOnce(rt::ReceivePort::postApi());
    return lib.setup(baseDir, workingDir, tempDir, port, false);
  });
}

SingboxService::Result FFISingboxService::validateConfigByPath(const QString& path, const QString& tempPath,
                                                               bool /*debug*/) {
  return deferred([=](SingboxNativeLibrary& lib) { return lib.parse(path, tempPath, false); });
}

SingboxService::Result FFISingboxService::changeOptions(const SingboxConfigOption& options) {
  // The capture copies the options, so later changes by the caller do not show; the JSON text is
  // built when the result runs.
  return deferred([=](SingboxNativeLibrary& lib) { return lib.changeConfigOptions(options.toJsonText()); });
}

SingboxService::Result FFISingboxService::start(const QString& configPath, bool disableMemoryLimit) {
  logger_.debug(QStringLiteral("starting, ") + memoryLimitText(disableMemoryLimit));
  return deferred([=](SingboxNativeLibrary& lib) { return lib.start(configPath, disableMemoryLimit); });
}

SingboxService::Result FFISingboxService::stop() {
  return deferred([](SingboxNativeLibrary& lib) { return lib.stop(); });
}

SingboxService::Result FFISingboxService::restart(const QString& configPath, bool disableMemoryLimit) {
  logger_.debug(QStringLiteral("restarting, ") + memoryLimitText(disableMemoryLimit));
  return deferred([=](SingboxNativeLibrary& lib) { return lib.restart(configPath, disableMemoryLimit); });
}

SingboxService::Result FFISingboxService::urlTest(const QString& groupTag) {
  return deferred([=](SingboxNativeLibrary& lib) { return lib.urlTest(groupTag); });
}

rt::ValueStream<SingboxService::Groups> FFISingboxService::watchActiveGroups() {
  // lock() gives null once the last lease has let the watch go, and a new one is then opened. If
  // open() throws, groupsWatch_ is left unchanged and the next call tries again.
  auto watch = groupsWatch_.lock();
  if (!watch) {
    watch = ActiveGroupsWatch::open(_box());
    groupsWatch_ = watch;
  }
  return ActiveGroupsWatch::lease(std::move(watch));
}

rt::ValueStream<SingboxStatus> FFISingboxService::statusStream() {
  if (!_status) throw rt::Error(QStringLiteral("FFISingboxService::statusStream before init"));
  return *_status;
}

}  // namespace proxy_core
