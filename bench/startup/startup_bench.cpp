// The proxy core's start-up (directories, logging, preferences and their
// migration, log files, database and profiles, engine service) as the app
// runs it, on the real clock and the real files.
#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "proxy_core/bootstrap/bootstrap.h"
#include "support/folder_directories.h"

namespace {

QString g_dir;

void runOnce() {
  rt::ProviderContainer c(testing_support::proxyCoreIn(g_dir));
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
