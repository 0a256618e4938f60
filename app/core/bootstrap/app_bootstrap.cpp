/*
 * Builds the app's services in one provider container by running a fixed list of named steps one
 * after the other. The steps share that container and a local AppInfo; device and app identity
 * come before the network step, which turns them into request parameters. An ordinary step that
 * throws ends the start-up and leaves its name in failedStep_, while a safe one is logged and
 * passed over. After the list the main window opens, unless a silent start can stay hidden.
 */
#include "app/core/bootstrap/app_bootstrap.h"

#include <QDebug>

#include "app/core/app_info/app_info_state.h"
#include "app/core/app_info/environment.h"
#include "app/core/bootstrap/console_error_hooks.h"
#include "app/core/device/ad_channel.h"
#include "app/core/device/device_info.h"
#include "app/core/device/native_bridge.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/dio_client_provider.h"
#include "app/core/network/sign_in_notice.h"
#include "app/core/system_tray/system_tray_notifier.h"
#include "app/core/window/window_notifier.h"
#include "proxy_core/bootstrap/bootstrap.h"
#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/preferences/migration/preferences_migration.h"
#include "proxy_core/core/preferences/preferences.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "proxy_core/core/secure_storage/credential_store_provider.h"
#include "proxy_core/features/profile/data/profile_repository_provider.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "runtime/error_text.h"
#include "runtime/settings.h"

namespace app {

namespace {

using proxy_core::sharedPreferencesProvider;

rt::Task<void> initDeviceInfo(rt::ProviderContainer* c, DeviceInfo* device) {
  // The store has to be handed over first: ensureInitialized throws without one unless an id is
  // already held.
  device->setPreferences(co_await c->future(sharedPreferencesProvider));
  co_await device->ensureInitialized();
}

// A stored sign-in whose token the keyring no longer gives (none on this
// desktop, or it refused the write): the first request would end it with a
// 401 and no word. It ends here, in the order of a forced sign-out, and the
// user is told why.
void forgetSignInWithoutToken(DioClient& dio) {
  // Acts only on a stored auth_logged_in of true together with an empty token; a missing store or
  // a missing flag counts as not signed in.
  const auto prefs = dio.preferences();
  if (!prefs || !prefs->getBool(QStringLiteral("auth_logged_in")).value_or(false)) return;
  if (!dio.authToken().current().isEmpty()) return;
  proxy_core::Logger::bootstrap().warning(
      QStringLiteral("signed in, but the credential store holds no sign-in token: signed out"));
  // The flag goes first: if this write fails, the guest and user entries stay and no notice is
  // given, so the stored sign-in is not left half removed.
  if (!prefs->setBool(QStringLiteral("auth_logged_in"), false)) return;
  prefs->remove(QStringLiteral("is_guest"));
  prefs->remove(QStringLiteral("auth_user"));
  sign_in_notice::tell(QString::fromUtf8(sign_in_notice::kLost));
}

// The order matters: the client gets its stores before setup and the token load, and the sign-in
// check comes last because it compares the stored flag with the loaded token.
rt::Task<void> setUpNetwork(rt::ProviderContainer* c, DioClient* dio, DeviceInfo* device, AppInfo info) {
  dio->setPreferences(co_await c->future(sharedPreferencesProvider));
  dio->setCredentialStore(c->read(proxy_core::credentialStoreProvider));
  // One line for a settings file that is missing or damaged: the requests
  // that need it are then refused with a message of their own.
  if (const QString problem = rt::Settings::instance().problem(); !problem.isEmpty())
    proxy_core::Logger::bootstrap().warning(problem);
  const QString secret = rt::Settings::instance().text(QStringLiteral("api_secret"));
  // The default channel stands in only while setAdChannel has not been called; an empty channel
  // that was set is kept as it is.
  const QString channel = adChannel().value_or(QString::fromLatin1(NativeBridge::kDefaultChannel));
  dio->setup(CryptoUtil(secret, secret), AppBootstrap::publicParams(info, *device, channel));
  auto loading = dio->authToken().load(c->clock());
  if (!co_await loading)
    proxy_core::Logger::bootstrap().warning(
        QStringLiteral("the credential store gave no answer within %1ms: taken as unavailable")
            .arg(AuthTokenStore::kReadLimit.count()));
  forgetSignInWithoutToken(*dio);
}

rt::Task<void> migratePreferences(rt::ProviderContainer* c) {
  auto store = co_await c->future(sharedPreferencesProvider);
  std::exception_ptr error;
  // Whatever the migration throws, not just unreadable data, leads to the store being emptied.
  // Only a failed clear makes this step fail and so ends the start-up.
  try {
    proxy_core::PreferencesMigration migration(store);
    co_await migration.migrate();
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) co_return;
  // A store the app cannot read its way through starts over empty.
  qDebug().noquote() << QStringLiteral("preferences migration failed, clearing the store: ") + rt::describeError(error);
  if (!store->clear()) throw rt::Error(QStringLiteral("the preferences store could not be cleared"));
}

template <class P>
StepBody awaitProvider(rt::ProviderContainer* c, const P& provider) {
  return [c, &provider]() -> rt::Task<void> {
    // The inner lambda captures nothing and takes c and p as parameters, which are copied into the
    // coroutine frame; captures would live in the closure and could be gone when the coroutine
    // resumes. The provider itself is held by reference and must outlive the step, as the
    // namespace-scope providers do.
    return [](rt::ProviderContainer* c, const P* p) -> rt::Task<void> { co_await c->future(*p); }(c, &provider);
  };
}

}  // namespace

AppBootstrap::AppBootstrap(BootstrapOptions options) : options_(std::move(options)) {
  if (!options_.dioClient) options_.dioClient = &DioClient::instance();
  if (!options_.deviceInfo) options_.deviceInfo = &DeviceInfo::instance();
}

AppBootstrap::~AppBootstrap() = default;

QVariantMap AppBootstrap::publicParams(const AppInfo& info, const DeviceInfo& device, const QString& channel) {
  return QVariantMap{
      {QStringLiteral("app_key"), rt::Settings::instance().text(QStringLiteral("app_key"))},
      {QStringLiteral("platform"), QStringLiteral("macos")},
      {QStringLiteral("device_id"), device.deviceId().value_or(QStringLiteral("default_device_id"))},
      {QStringLiteral("device_name"), device.deviceName()},
      {QStringLiteral("ad_channel"), channel},
      {QStringLiteral("app_version"), info.version},
      {QStringLiteral("build_number"), info.buildNumber},
      {QStringLiteral("package_name"), info.packageName},
  };
}

// Runs a step without a time limit, so a body that does not finish holds up the start-up. The
// error goes on unchanged once the step's name is noted for the failure message.
rt::Task<void> AppBootstrap::step(QString name, StepBody body) {
  try {
    auto task = _init(name, std::move(body), std::nullopt, container_->clock());
    co_await std::move(task);
  } catch (...) {
    failedStep_ = name;
    throw;
  }
}

rt::Task<rt::ProviderContainer*> AppBootstrap::lazyBootstrap() {
  // The container doubles as the mark of an earlier run. It stays set after a failure, so a second
  // call throws then too.
  if (container_) throw rt::Error(QStringLiteral("the start-up runs once"));
  installConsoleErrorHooks();
  std::vector<rt::Override> overrides{
      environmentProvider.overrideWithValue(Environment::prod),
      proxy_core::environmentProvider.overrideWithValue(proxy_core::Environment::prod),
      // The features reach the client that the network step sets up.
      dioClientProvider.overrideWithValue(options_.dioClient),
  };
  for (auto& o : options_.overrides) overrides.push_back(std::move(o));
  container_ = std::make_unique<rt::ProviderContainer>(std::move(overrides), options_.clock);
  rt::ProviderContainer* c = container_.get();
  auto& clock = c->clock();
  const auto started = clock.now();
  DioClient* dio = options_.dioClient;
  DeviceInfo* device = options_.deviceInfo;

  // Filled by the app info step and read by the network step, both through a reference. It lives
  // in this coroutine's frame, which outlasts the awaits below. With the two steps swapped, the
  // requests would carry an empty version, build number and package name.
  AppInfo info;
  struct Step {
    QString name;
    StepBody body;
    bool safe = false;  // may fail or overrun 1000 ms without ending the start-up
  };
  const std::vector<Step> steps{
      {QStringLiteral("sb plugin bootstrap"), [c] { return proxy_core::lazyBootstrap(*c); }},
      {QStringLiteral("device info"), [c, device] { return initDeviceInfo(c, device); }},
      {QStringLiteral("app info"), syncStep([c, &info] {
         info = loadAppInfo();
         c->notifier(appInfoStateProvider)->set(info);
       })},
      {QStringLiteral("network"), [c, dio, device, &info] { return setUpNetwork(c, dio, device, info); }},
      {QStringLiteral("directories"), syncStep([c] { c->read(proxy_core::appDirectoriesProvider); })},
      {QStringLiteral("preferences"), awaitProvider(c, sharedPreferencesProvider)},
      {QStringLiteral("preferences migration"), [c] { return migratePreferences(c); }},
      {QStringLiteral("profile repository"), awaitProvider(c, proxy_core::profileRepositoryProvider)},
      {QStringLiteral("active profile"), awaitProvider(c, proxy_core::activeProfileProvider), true},
      {QStringLiteral("system tray"), awaitProvider(c, systemTrayNotifierProvider), true},
      {QStringLiteral("window controller"), awaitProvider(c, windowNotifierProvider)},
  };
  for (const Step& s : steps) {
    // Named tasks: g++ 12 destroys the arguments of a call inside co_await twice.
    if (s.safe) {
      // The result is not looked at: a failed or late active profile or tray has been logged by
      // _init, and the next step starts anyway.
      auto task = _safeInit(s.name, s.body, clock);
      co_await std::move(task);
    } else {
      auto task = step(s.name, s.body);
      co_await std::move(task);
    }
  }

  const bool silent = c->read(proxy_core::Preferences::silentStart);
  const auto& log = proxy_core::Logger::bootstrap();
  log.debug(QStringLiteral("silent start [") + (silent ? QStringLiteral("Enabled") : QStringLiteral("Disabled")) +
            QLatin1Char(']'));
  auto window = c->notifier(windowNotifierProvider);
  // The setting alone is not enough to stay hidden: without a tray icon to come back through, the
  // user would have no window at all. This is asked after the tray and window controller steps
  // have had their turn.
  if (silent && window->startsHidden()) {
    log.debug(QStringLiteral("silent start, remain hidden accessible via tray"));
  } else {
    if (silent) log.debug(QStringLiteral("no tray icon to come back through, showing the window"));
    auto opening = window->open(false);
    co_await std::move(opening);
  }
  qDebug().noquote() << QStringLiteral("bootstrap took ") +
                            QString::number(std::chrono::duration_cast<rt::Millis>(clock.now() - started).count()) +
                            QStringLiteral("ms");
  co_return c;
}

}  // namespace app
