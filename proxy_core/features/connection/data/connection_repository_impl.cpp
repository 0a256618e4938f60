/*
 * Drives the engine service through coroutines that return failures as values. Each public
 * operation captures a shared pointer to the repository and gives a run function to guarded(),
 * which turns exceptions into unexpected failures. connect() reads the options, checks privilege,
 * sets the engine up, applies the options and starts the profile; the first failing step ends the
 * chain and its failure is returned. disconnect() and reconnect() run shorter chains of the same
 * kind. setupDone_ and lastAppliedOption_ carry state from one operation to the next.
 */
#include "proxy_core/features/connection/data/connection_repository_impl.h"

#include "proxy_core/core/logger/logger.h"
#include "proxy_core/utils/task_either_exception_handler.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace {
const Logger& log() {
  static const Logger l(QStringLiteral("ConnectionRepositoryImpl"));
  return l;
}

// Passed to handleExceptions as the converter. An empty stack trace becomes nullopt, so the
// failure does not carry a blank one.
ConnectionFailure unexpectedFrom(const std::exception_ptr& error, const QString& stackTrace) {
  return ConnectionFailure::unexpected(rt::describeError(error),
                                       stackTrace.isEmpty() ? std::nullopt : std::optional<QString>(stackTrace));
}

using Result = std::expected<Unit, ConnectionFailure>;
Result ok() { return Result(Unit{}); }
// std::unexpect selects the error side of the result, so a step can return any failure that
// converts to ConnectionFailure.
Result fail(ConnectionFailure f) { return Result(std::unexpect, std::move(f)); }
}  // namespace

ConnectionRepositoryImpl::ConnectionRepositoryImpl(Directories dirs, std::shared_ptr<SingboxService> singbox,
                                                   std::shared_ptr<ConnectionPlatformSource> platformSource,
                                                   std::shared_ptr<ConfigOptionRepository> configOptionRepository,
                                                   ProfileFile profileFile)
    : dirs_(std::move(dirs)),
      singbox_(std::move(singbox)),
      platformSource_(std::move(platformSource)),
      configOptionRepository_(std::move(configOptionRepository)),
      profileFile_(std::move(profileFile)) {}

// Wraps a step so that an exception it throws comes back as the failure built by unexpectedFrom.
// The template is defined in this source file, so the code that uses it has to stay here as well.
template <class T>
rt::Deferred<T, ConnectionFailure> ConnectionRepositoryImpl::guarded(
    std::function<rt::Task<std::expected<T, ConnectionFailure>>()> run) {
  return TaskEitherExceptionHandler::handleExceptions<T, ConnectionFailure>(std::move(run), &unexpectedFrom);
}

// Reduces an engine status to a connection state. For a stopped engine the alert picks the
// failure: requestVPNPermission, for example, gives disconnected with MissingVpnPermission and the
// engine's message.
ConnectionStatus ConnectionRepositoryImpl::mapStatus(const SingboxStatus& status) {
  if (const auto* stopped = status.get<SingboxStatus::Stopped>()) {
    // A stop without an alert is an ordinary one, so the state carries no failure.
    if (!stopped->alert) return ConnectionStatus::disconnected();
    switch (*stopped->alert) {
      case SingboxAlert::emptyConfiguration:
        return ConnectionStatus::disconnected(InvalidConfig{stopped->message});
      case SingboxAlert::requestNotificationPermission:
        return ConnectionStatus::disconnected(MissingNotificationPermission{stopped->message});
      case SingboxAlert::requestVPNPermission:
        return ConnectionStatus::disconnected(MissingVpnPermission{stopped->message});
      // These three alerts share the unexpected failure, so only the message can tell them apart.
      case SingboxAlert::startCommandServer:
      case SingboxAlert::createService:
      case SingboxAlert::startService:
        return ConnectionStatus::disconnected(ConnectionFailure::unexpected(stopped->message));
    }
  }
  if (status.is<SingboxStatus::Starting>()) return ConnectionStatus::connecting();
  if (status.is<SingboxStatus::Started>()) return ConnectionStatus::connected();
  // What none of the tests above matched reads as disconnecting, so a new engine status needs its
  // own test before this line.
  return ConnectionStatus::disconnecting();
}

rt::ValueStream<ConnectionStatus> ConnectionRepositoryImpl::watchConnectionStatus() {
  return singbox_->statusStream().map(&ConnectionRepositoryImpl::mapStatus);
}

rt::Deferred<SingboxConfigOption, ConnectionFailure> ConnectionRepositoryImpl::getConfigOption() {
  auto self = shared_from_this();
  // The lambda owns a reference to the repository, which therefore outlives a Deferred that is run
  // late.
  return guarded<SingboxConfigOption>([self] { return readOptions(self); });
}

rt::Deferred<Unit, ConnectionFailure> ConnectionRepositoryImpl::setup() {
  auto self = shared_from_this();
  return guarded<Unit>([self] { return runSetup(self); });
}

rt::Deferred<Unit, ConnectionFailure> ConnectionRepositoryImpl::applyConfigOption(SingboxConfigOption option) {
  auto self = shared_from_this();
  return guarded<Unit>([self, option] { return runApply(self, option); });
}

rt::Deferred<Unit, ConnectionFailure> ConnectionRepositoryImpl::connect(QString profileId, bool disableMemoryLimit) {
  auto self = shared_from_this();
  return guarded<Unit>(
      [self, profileId, disableMemoryLimit] { return runConnect(self, profileId, disableMemoryLimit); });
}

rt::Deferred<Unit, ConnectionFailure> ConnectionRepositoryImpl::disconnect() {
  auto self = shared_from_this();
  return guarded<Unit>([self] { return runDisconnect(self); });
}

rt::Deferred<Unit, ConnectionFailure> ConnectionRepositoryImpl::reconnect(QString profileId, bool disableMemoryLimit) {
  auto self = shared_from_this();
  return guarded<Unit>(
      [self, profileId, disableMemoryLimit] { return runReconnect(self, profileId, disableMemoryLimit); });
}

rt::Task<std::expected<SingboxConfigOption, ConnectionFailure>> ConnectionRepositoryImpl::readOptions(Self self) {
  const auto read = self->configOptionRepository_->getFullSingboxConfigOption();
  auto reading = read();
  auto options = co_await reading;
  // The cause is not passed on: the caller gets InvalidConfigOption without a message, unlike in
  // runApply, which adds the engine's.
  if (!options) co_return std::expected<SingboxConfigOption, ConnectionFailure>(std::unexpect, InvalidConfigOption{});
  co_return *options;
}

rt::Task<Result> ConnectionRepositoryImpl::checkPrivilege(Self self, SingboxConfigOption options) {
  // Privilege matters for tun mode alone, so with tun off the platform is not asked.
  if (!options.enableTun) co_return ok();
  auto checking = self->platformSource_->checkPrivilege();
  if (co_await checking) co_return ok();
  log().warning(QStringLiteral("missing privileges for tun mode"));
  co_return fail(MissingPrivilege{});
}

rt::Task<Result> ConnectionRepositoryImpl::runSetup(Self self) {
  // After one success, later calls return at once, which lets runConnect call this every time. The
  // flag is set after the engine has answered, so a failed setup is tried again on the next call.
  if (self->setupDone_) co_return ok();
  log().debug(QStringLiteral("setting up singbox"));
  const auto setup = self->singbox_->setup(self->dirs_, false);
  auto settingUp = setup();
  auto r = co_await settingUp;
  if (!r) co_return fail(ConnectionFailure::unexpected(r.error()));
  self->setupDone_ = true;
  co_return ok();
}

rt::Task<Result> ConnectionRepositoryImpl::runApply(Self self, SingboxConfigOption options) {
  // Recorded before the engine replies, so lastAppliedOption() also returns an option that the
  // engine then refused.
  self->lastAppliedOption_ = options;
  const auto change = self->singbox_->changeOptions(options);
  auto changing = change();
  auto r = co_await changing;
  if (!r) co_return fail(InvalidConfigOption{r.error()});
  co_return ok();
}

// The order of the steps matters. The privilege check comes before the engine is touched, so a
// missing privilege leaves it as it was, and the options are applied before start() so that the
// engine starts with them.
rt::Task<Result> ConnectionRepositoryImpl::runConnect(Self self, QString profileId, bool disableMemoryLimit) {
  // Every task named before it is awaited: g++ 12 leaks the frame of a
  // temporary task whose callee takes a value and ends without suspending.
  auto reading = readOptions(self);
  auto options = co_await reading;
  if (!options) co_return fail(options.error());
  // The log tells whether the limit is on, hence the inversion: disableMemoryLimit set to true
  // prints false.
  log().info(QStringLiteral("config options: ") + options->format() + QStringLiteral("\nMemory Limit: ") +
             (disableMemoryLimit ? QStringLiteral("false") : QStringLiteral("true")));
  auto checking = checkPrivilege(self, *options);
  // A failed step already has the right result type, so it is returned unchanged.
  if (auto r = co_await checking; !r) co_return r;
  auto settingUp = runSetup(self);
  if (auto r = co_await settingUp; !r) co_return r;
  auto applying = runApply(self, *options);
  if (auto r = co_await applying; !r) co_return r;
  // The engine receives what profileFile_ makes of the id, not the id itself.
  const auto start = self->singbox_->start(self->profileFile_(profileId), disableMemoryLimit);
  auto starting = start();
  auto started = co_await starting;
  if (!started) co_return fail(ConnectionFailure::unexpected(started.error()));
  co_return ok();
}

// The options are read because the privilege check needs enableTun. If the reading or the check
// fails, the function returns before stop() and the engine keeps its current state.
rt::Task<Result> ConnectionRepositoryImpl::runDisconnect(Self self) {
  auto reading = readOptions(self);
  auto options = co_await reading;
  if (!options) co_return fail(options.error());
  auto checking = checkPrivilege(self, *options);
  if (auto r = co_await checking; !r) co_return r;
  const auto stop = self->singbox_->stop();
  auto stopping = stop();
  auto stopped = co_await stopping;
  if (!stopped) co_return fail(ConnectionFailure::unexpected(stopped.error()));
  co_return ok();
}

// Applies freshly read options before the restart, so settings changed since the last connect take
// effect. It does not run the setup step and relies on an earlier setup() or connect() for that.
rt::Task<Result> ConnectionRepositoryImpl::runReconnect(Self self, QString profileId, bool disableMemoryLimit) {
  auto reading = readOptions(self);
  auto options = co_await reading;
  if (!options) co_return fail(options.error());
  auto applying = runApply(self, *options);
  if (auto r = co_await applying; !r) co_return r;
  const auto restart = self->singbox_->restart(self->profileFile_(profileId), disableMemoryLimit);
  auto restarting = restart();
  auto restarted = co_await restarting;
  if (!restarted) co_return fail(ConnectionFailure::unexpected(restarted.error()));
  co_return ok();
}

}  // namespace proxy_core
