// The shared driver of the fuzz targets: a seeded mutation loop over a seed
// corpus, for a bounded time or number of runs. A crash, a sanitizer report,
// a broken property or an input that runs too long ends it with a failure,
// and the input is written out for replay (pass the file as an argument).
#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

#include "fuzz/driver/fuzz_target.h"
#include "fuzz/driver/mutator.h"
#include "runtime/error_text.h"

// Weak, so the program also links without a sanitizer; the address is then null, which
// installCrashCapture() tests.
extern "C" void __sanitizer_set_death_callback(void (*)()) __attribute__((weak));

namespace fuzz {

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  double seconds = 30;
  std::uint64_t runs = 0;  // 0: until the time is up
  std::uint64_t seed = 1;
  std::size_t maxLength = 1 << 20;
  double hangSeconds = 10;
  QStringList corpus;
  QString crashDir = QStringLiteral(".");
  QStringList replay;
};

// What the crash handlers write out. Set before every run.
std::string g_crashPath;
// Points at the caller's string without owning it, so that string must outlive the run.
const std::string* g_current = nullptr;
// Start of the present run in steady-clock milliseconds, or 0 between runs. The watchdog thread
// reads it, hence the atomic.
std::atomic<std::int64_t> g_runStartedMs{0};

// Called from signal handlers, so it keeps to plain system calls and strings prepared beforehand.
void writeCurrent() {
  if (!g_current || g_crashPath.empty()) return;
  const int fd = ::open(g_crashPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < g_current->size()) {
    const ssize_t n = ::write(fd, g_current->data() + done, g_current->size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const char note[] = "fuzz: the input is in ";
  (void)!::write(2, note, sizeof note - 1);
  (void)!::write(2, g_crashPath.c_str(), g_crashPath.size());
  (void)!::write(2, "\n", 1);
}

// Restoring the default action and raising the signal again lets the process still end by that
// signal, so the caller sees a crash.
void onSignal(int sig) {
  writeCurrent();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void installCrashCapture() {
  if (__sanitizer_set_death_callback) {
    // The sanitizer handles the signals itself and reports first.
    __sanitizer_set_death_callback(writeCurrent);
    std::signal(SIGABRT, onSignal);  // a failed property, an uncaught exception
    return;
  }
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(sig, onSignal);
}

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Ends the process when one run takes longer than a parser ever should.
void startWatchdog(double hangSeconds) {
  // The detached thread wakes every 200 ms, so a hang is noticed up to about that much after the
  // limit.
  std::thread([hangSeconds] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const std::int64_t started = g_runStartedMs.load();
      if (started != 0 && nowMs() - started > static_cast<std::int64_t>(hangSeconds * 1000)) {
        std::fprintf(stderr, "fuzz: one input ran longer than %.0f s\n", hangSeconds);
        writeCurrent();
        // _Exit() skips destructors and exit handlers, which could block while the main thread is
        // still stuck in the run.
        std::_Exit(3);
      }
    }
  }).detach();
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it. If there is none, v stays null, no branch
    // matches, and the "--" prefix leads to the usage error.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--seconds" && (v = value()))
      o.seconds = std::atof(v);
    else if (arg == "--runs" && (v = value()))
      o.runs = std::strtoull(v, nullptr, 10);
    else if (arg == "--seed" && (v = value()))
      o.seed = std::strtoull(v, nullptr, 10);
    else if (arg == "--max-length" && (v = value()))
      o.maxLength = std::strtoull(v, nullptr, 10);
    else if (arg == "--hang-seconds" && (v = value()))
      o.hangSeconds = std::atof(v);
    else if (arg == "--corpus" && (v = value()))
      o.corpus << QString::fromLocal8Bit(v);
    else if (arg == "--crash-dir" && (v = value()))
      o.crashDir = QString::fromLocal8Bit(v);
    else if (!arg.starts_with("--"))
      o.replay << QString::fromLocal8Bit(arg.c_str());
    else
      return false;
  }
  return true;
}

std::vector<std::string> readCorpus(const QStringList& dirs) {
  std::vector<std::string> out;
  for (const auto& dir : dirs) {
    const QDir d(dir);
    // Sorting by name gives the seeds the same pool positions in every run over the same files.
    for (const auto& name : d.entryList(QDir::Files, QDir::Name)) {
      QFile f(d.filePath(name));
      if (f.open(QIODevice::ReadOnly)) out.push_back(f.readAll().toStdString());
    }
  }
  // One empty input keeps the pool from being empty, since the main loop has to pick an element
  // from it.
  if (out.empty()) out.emplace_back();
  return out;
}

std::uint64_t runOne(const Target& t, const std::string& input) {
  g_current = &input;
  g_runStartedMs = nowMs();
  const std::uint64_t result = t.run(input);
  g_runStartedMs = 0;
  return result;
}

}  // namespace

// abort() raises SIGABRT, whose handler saves the input before the process ends.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: property broken: %s\n", what.c_str());
  std::abort();
}

// Hashes the text byte by byte, so the driver can keep outcomes as plain numbers; equal texts give
// equal numbers.
std::uint64_t outcome(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::uint64_t errorOutcome(std::string_view message) {
  std::string kind = "error ";
  for (const char c : message.substr(0, message.find(':'))) {
    if (kind.size() >= 40) break;
    if (c < '0' || c > '9') kind += c;
  }
  return outcome(kind);
}

// Must be called inside a catch block: the bare throw raises the exception being handled again to
// sort it by type, and without one it ends the process.
std::uint64_t currentErrorOutcome() {
  try {
    throw;
  } catch (const rt::Error& e) {
    return errorOutcome(e.message().toStdString());
  } catch (const std::exception& e) {
    return errorOutcome(std::string("std ") + e.what());
  } catch (...) {
    return outcome("unknown error");
  }
}

}  // namespace fuzz

int main(int argc, char** argv) {
  using namespace fuzz;
  QCoreApplication app(argc, argv);
  qInstallMessageHandler(quiet);
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: %s [--seconds N] [--runs N] [--seed N] [--max-length N] [--hang-seconds N] "
                 "[--corpus DIR]... [--crash-dir DIR] [input-file...]\n",
                 argv[0]);
    return 2;
  }
  const Target t = target();
  QDir().mkpath(o.crashDir);
  // The path is set before the handlers and the watchdog start, because writeCurrent() does
  // nothing while it is empty.
  g_crashPath = QDir(o.crashDir).filePath(QStringLiteral("%1-crash").arg(QLatin1String(t.name))).toStdString();
  installCrashCapture();
  startWatchdog(o.hangSeconds);

  // Replay runs each file once, without mutation, and a crash or hang ends it just as in a normal
  // session.
  if (!o.replay.isEmpty()) {
    for (const auto& path : o.replay) {
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 2;
      }
      const std::string input = f.readAll().toStdString();
      runOne(t, input);
      std::printf("%s: %s ran without a finding\n", t.name, qPrintable(path));
    }
    return 0;
  }

  std::vector<std::string> pool = readCorpus(o.corpus);
  const std::size_t seeds = pool.size();
  std::set<std::uint64_t> seen;
  // The seeds run unchanged first, so that their outcomes are known and a mutant has to show
  // something new to be kept.
  for (const auto& input : pool) seen.insert(runOne(t, input));

  Mutator mutator(t, o.seed, o.maxLength);
  // The clock starts after the seeds, whose runs count neither towards the time nor towards
  // --runs.
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
  std::uint64_t runs = 0;
  constexpr std::size_t kMaxPool = 2000;
  // A run limit replaces the time limit; the two are not combined.
  while (o.runs ? runs < o.runs : Clock::now() < end) {
    std::string input = mutator.mutate(pool[mutator.below(pool.size())], pool);
    const std::uint64_t result = runOne(t, input);
    ++runs;
    // insert() reports true for an outcome not seen before, and other inputs are dropped.
    if (seen.insert(result).second) {
      // New outcomes join the pool; past its size they replace a mutant.
      if (pool.size() < std::max(kMaxPool, seeds + 1))
        pool.push_back(std::move(input));
      else
        pool[seeds + mutator.below(pool.size() - seeds)] = std::move(input);
    }
  }
  // The seeds at the front of the pool are not replaced. The limit is at least seeds + 1, so with
  // 3000 seeds one mutant still fits, and the range given to below() is 1, not 0.
  std::printf("%s: %llu inputs, %zu outcomes, %zu in the pool, no finding\n", t.name,
              static_cast<unsigned long long>(runs), seen.size(), pool.size());
  return 0;
}
