// The proxy core's start-up (directories, logging, preferences and their
// migration, log files, database and profiles, engine service) as the app
// runs it, on the real clock and the real files.
#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "proxy_core/bootstrap/bootstrap.h"
#include "proxy_core/core/app_info/environment.h"
#include "proxy_core/core/database/app_database_provider.h"
#include "proxy_core/core/directories/app_directories.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"

namespace {

QString g_dir;

class BenchDirectories : public proxy_core::AppDirectories {
 public:
  proxy_core::Directories build() override { return proxy_core::Directories{g_dir, g_dir + "/tmp", g_dir}; }
};

void runOnce() {
  rt::ProviderContainer c(
      {proxy_core::environmentProvider.overrideWithValue(proxy_core::Environment::prod),
       proxy_core::appDirectoriesProvider.overrideWith([] { return std::make_shared<BenchDirectories>(); }),
       proxy_core::preferencesFilePathProvider.overrideWithValue(g_dir + "/prefs.json"),
       proxy_core::appDatabaseProvider.overrideWithValue(
           std::make_shared<proxy_core::AppDatabase>([] { return g_dir + "/db.sqlite"; }))});
  QCoro::waitFor(proxy_core::lazyBootstrap(c));
}

void BM_StartUpWarm(benchmark::State& state) {
  QTemporaryDir dir;
  g_dir = dir.path();
  runOnce();  // files and database exist from here on
  for (auto _ : state) runOnce();
}
BENCHMARK(BM_StartUpWarm)->Unit(benchmark::kMillisecond);

void BM_StartUpFresh(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    g_dir = dir.path();
    state.ResumeTiming();
    runOnce();
  }
}
BENCHMARK(BM_StartUpFresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
