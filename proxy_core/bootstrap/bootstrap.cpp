/*
 * Starts the proxy core as a chain of named steps, each awaited before the next begins, because
 * later steps use what earlier ones have set up. _init() logs and times a step and passes its
 * error on, which ends the whole start; _safeInit() allows a step one second and turns failure
 * into false, so the start can go on. The steps share the provider container, whose providers they
 * read or await and whose clock measures them.
 */
#include "proxy_core/bootstrap/bootstrap.h"

#include "proxy_core/core/app_info/app_info.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/logger/logger_controller.h"
#include "proxy_core/core/preferences/debug_mode_notifier.h"
#include "proxy_core/core/preferences/migration/preferences_migration.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/features/log/log_path_resolver.h"
#include "proxy_core/features/log/log_repository_provider.h"
#include "proxy_core/features/profile/data/profile_repository_provider.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/singbox/service/singbox_service_provider.h"
#include "proxy_core/singbox/service/system_proxy_recovery.h"
#include "runtime/error_text.h"
#include "runtime/timeout.h"

namespace proxy_core {

namespace {
// Whole milliseconds with the rest cut off: 1999 microseconds give 1.
std::int64_t elapsedMs(rt::Clock& clock, std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<rt::Millis>(clock.now() - since).count();
}

// Steps whose body is synchronous still run through _init for their lines.
std::function<rt::Task<void>()> sync(std::function<void()> fn) {
  return [fn = std::move(fn)]() -> rt::Task<void> {
    // The coroutine takes the function as a parameter instead of a capture: parameters are kept in
    // the coroutine's own frame, while captures stay in the lambda object, which may be gone when
    // the coroutine runs. The step bodies below pass the container in the same way.
    return [](std::function<void()> f) -> rt::Task<void> {
      f();
      co_return;
    }(fn);
  };
}
}  // namespace

// Name and body come by value so that they live in the coroutine's frame across the waits. The
// clock is a reference and must outlive the task.
rt::Task<void> _init(QString name, std::function<rt::Task<void>()> body, std::optional<rt::Millis> limit,
                     rt::Clock& clock) {
  const auto started = clock.now();
  Logger::bootstrap().info(QStringLiteral("initializing [") + name + QStringLiteral("]"));
  std::exception_ptr error;
  try {
    // Without a limit the step may take as long as it needs.
    if (limit) {
      co_await rt::withTimeout(body(), *limit, clock);
    } else {
      co_await body();
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    Logger::bootstrap().error(QStringLiteral("[") + name + QStringLiteral("] error initializing"), error);
    // Rethrows the original exception after logging it, so the caller still sees its type; the
    // "initialized" line is then not written.
    std::rethrow_exception(error);
  }
  Logger::bootstrap().debug(QStringLiteral("[") + name + QStringLiteral("] initialized in ") +
                            QString::number(elapsedMs(clock, started)) + QStringLiteral("ms"));
}

rt::Task<bool> _safeInit(QString name, std::function<rt::Task<void>()> body, rt::Clock& clock) {
  try {
    co_await _init(std::move(name), std::move(body), rt::Millis(1000), clock);
    co_return true;
  } catch (...) {
    // Nothing is logged here because _init() has already written the error.
    co_return false;
  }
}

rt::Task<void> lazyBootstrap(rt::ProviderContainer& container) {
  auto* c = &container;
  auto& clock = container.clock();
  // The logger is set up in stages: _init() writes lines from the first step on, but the log
  // file's path is asked for only after the directories step, and the debug mode is known only
  // after the preferences.
  LoggerController::preInit();
  Logger::installErrorHooks();
  const auto started = clock.now();

  co_await _init(QStringLiteral("directories"), sync([c] { c->read(appDirectoriesProvider); }), std::nullopt, clock);
  LoggerController::init(container.read(logPathResolverProvider).appFile());
  {
    // First of all, before a later step can fail: the desktop must not keep
    // pointing at the dead port of a run that was killed while connected.
    const Directories dirs = container.read(appDirectoriesProvider);
    // Runs outside _init(), so it gets no log lines of a step, and an exception from it would end
    // the start. dirs stays alive until the wait is over.
    auto recovery = recoverSystemProxy(dirs.baseDir, dirs.workingDir, dirs.tempDir);
    co_await recovery;
  }

  co_await _init(QStringLiteral("app info"), sync([c] { c->read(appInfoProvider); }), std::nullopt, clock);
  const AppInfoEntity appInfo = container.read(appInfoProvider);

  co_await _init(
      QStringLiteral("preferences"),
      [c]() -> rt::Task<void> {
        return [](rt::ProviderContainer* c) -> rt::Task<void> { co_await c->future(sharedPreferencesProvider); }(c);
      },
      std::nullopt, clock);

  co_await _init(
      QStringLiteral("preferences migration"),
      [c]() -> rt::Task<void> {
        return [](rt::ProviderContainer* c) -> rt::Task<void> {
          auto store = co_await c->future(sharedPreferencesProvider);
          std::exception_ptr error;
          try {
            // The temporary migration object lives until the end of the full expression, and so
            // until migrate() has finished.
            co_await PreferencesMigration(store).migrate();
          } catch (...) {
            error = std::current_exception();
          }
          if (error) {
            // The rethrown error reaches _init(), which logs it again, so a failed migration
            // leaves two error lines and stops the start.
            Logger::bootstrap().error(QStringLiteral("preferences migration failed"), error);
            std::rethrow_exception(error);
          }
        }(c);
      },
      std::nullopt, clock);

  // Read after the preferences are loaded and migrated; moved further up, it could see the
  // settings from before the migration.
  const bool debugMode = container.read(debugModeNotifierProvider) == true;

  co_await _init(
      QStringLiteral("logs repository"),
      [c]() -> rt::Task<void> {
        return [](rt::ProviderContainer* c) -> rt::Task<void> { co_await c->future(logRepositoryProvider); }(c);
      },
      std::nullopt, clock);
  co_await _init(QStringLiteral("logger controller"), sync([debugMode] { LoggerController::postInit(debugMode); }),
                 std::nullopt, clock);
  Logger::bootstrap().info(appInfo.format());

  co_await _init(
      QStringLiteral("profile repository"),
      [c]() -> rt::Task<void> {
        return [](rt::ProviderContainer* c) -> rt::Task<void> { co_await c->future(profileRepositoryProvider); }(c);
      },
      std::nullopt, clock);

  // The one step that may fail or run out of time without stopping the start. Its answer is
  // dropped, so later code cannot take it for granted that a profile was loaded.
  co_await _safeInit(
      QStringLiteral("active profile"),
      [c]() -> rt::Task<void> {
        return [](rt::ProviderContainer* c) -> rt::Task<void> { co_await c->future(activeProfileProvider); }(c);
      },
      clock);

  co_await _init(
      QStringLiteral("sing-box"),
      [c]() -> rt::Task<void> {
        // Awaits the service's own init(), whereas the steps above wait for a provider's value. An
        // error here still fails the whole start.
        return [](rt::ProviderContainer* c) -> rt::Task<void> { co_await c->read(singboxServiceProvider)->init(); }(c);
      },
      std::nullopt, clock);

  // Counts from just before the directories step, so the system proxy recovery is included but the
  // logger's first setup is not.
  Logger::bootstrap().info(QStringLiteral("sb plugin bootstrap took [") + QString::number(elapsedMs(clock, started)) +
                           QStringLiteral("ms]"));
}

}  // namespace proxy_core
