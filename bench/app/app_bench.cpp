// Launch-to-first-frame time and idle memory of the real host (an empty
// store, so the first page is the onboarding page; no web page opened) beside
// three references under one Xvfb, taken in turn: an empty Qt Quick window,
// the same showing one line of Chinese text (the CJK font loaded), and a
// Controls Material window with a label and a button. Each is measured cold
// (a fresh home folder, so fresh shader and font caches) and warm (its home
// folder kept from the run before). Start ends when the first frame is
// swapped; memory is read 3 s later (PSS and USS, the private pages).
// Goals, against the window showing Chinese text: start (cold) at most 1.2
// times its figure, idle PSS at most its figure plus 20 MB.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kIdleMs = 3000;

struct Sample {
  double startMs = 0;
  double pssMb = 0;
  double ussMb = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void stop(QProcess& p) {
  if (p.state() == QProcess::NotRunning) return;
  p.terminate();
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(5000);
  }
}

// Pss and Uss (private clean + private dirty) of the whole process, in MB.
std::optional<std::pair<double, double>> memoryOf(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  double pss = -1, privateClean = -1, privateDirty = -1;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const auto parts = line.simplified().split(' ');
    if (parts.size() < 2) continue;
    if (parts[0] == "Pss:") pss = parts[1].toDouble() / 1024.0;
    if (parts[0] == "Private_Clean:") privateClean = parts[1].toDouble() / 1024.0;
    if (parts[0] == "Private_Dirty:") privateDirty = parts[1].toDouble() / 1024.0;
  }
  if (pss < 0 || privateClean < 0 || privateDirty < 0) return std::nullopt;
  return std::make_pair(pss, privateClean + privateDirty);
}

std::optional<Sample> runOnce(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProgram(program);
  p.setArguments(args);
  p.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  p.start();
  if (!p.waitForStarted(5000)) return std::nullopt;
  QByteArray out;
  while (!out.contains("first frame\n")) {
    if (clock.elapsed() > 60000 || p.state() == QProcess::NotRunning) {
      stop(p);
      return std::nullopt;
    }
    p.waitForReadyRead(5);
    out += p.readAllStandardOutput();
  }
  Sample s;
  s.startMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  QThread::msleep(kIdleMs);
  const auto memory = memoryOf(p.processId());
  stop(p);
  if (!memory) return std::nullopt;
  s.pssMb = memory->first;
  s.ussMb = memory->second;
  return s;
}

// Xvfb on a display it picks itself.
bool startXvfb(QProcess& xvfb, QString* display) {
  const QString path = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (path.isEmpty()) return false;
  xvfb.start(path, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x800x24")});
  if (!xvfb.waitForStarted(5000)) return false;
  QByteArray number;
  QElapsedTimer t;
  t.start();
  while (!number.contains('\n') && t.elapsed() < 10000) {
    xvfb.waitForReadyRead(50);
    number += xvfb.readAllStandardOutput();
  }
  if (!number.contains('\n')) return false;
  *display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  return true;
}

// A session bus of its own with no secret service on it, as on a desktop
// without a keyring: the credential store answers at once instead of
// starting a bus (or a keyring that asks for a password) of its own.
bool startSessionBus(QProcess& bus, QString* address) {
  const QString path = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
  if (path.isEmpty()) return false;
  bus.start(path, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  if (!bus.waitForStarted(5000)) return false;
  QByteArray line;
  QElapsedTimer t;
  t.start();
  while (!line.contains('\n') && t.elapsed() < 10000) {
    bus.waitForReadyRead(50);
    line += bus.readAllStandardOutput();
  }
  *address = QString::fromLatin1(line.trimmed());
  return !address->isEmpty();
}

// A home folder of its own for one subject: fresh for a cold run, kept for
// a warm one.
QProcessEnvironment environmentIn(const QString& home, const QString& display, const QString& bus) {
  QDir(home).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home + QStringLiteral("/run"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
  env.insert(QStringLiteral("QINGSUN_SETTINGS"), home + QStringLiteral("/settings.json"));
  env.insert(QStringLiteral("QINGSUN_BENCH_FIRST_FRAME"), QStringLiteral("1"));
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
  return env;
}

struct Subject {
  const char* label;
  QString program;
  QStringList args;
  std::vector<Sample> cold, warm;
  std::unique_ptr<QTemporaryDir> warmHome;
};

struct Medians {
  double cold = 0, warm = 0, pss = 0, uss = 0;
};

Medians mediansOf(const Subject& s) {
  std::vector<double> c, w, p, u;
  for (const auto& x : s.cold) c.push_back(x.startMs);
  for (const auto& x : s.warm) {
    w.push_back(x.startMs);
    p.push_back(x.pssMb);
    u.push_back(x.ussMb);
  }
  return {median(c), median(w), median(p), median(u)};
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int runs =
      qEnvironmentVariableIntValue("APP_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("APP_BENCH_RUNS") : kRuns;
  const QString bin = QCoreApplication::applicationDirPath();
  const QString host = QDir(bin).filePath(QStringLiteral("青隼"));
  const QString reference = QDir(bin).filePath(QStringLiteral("reference_window"));

  QProcess xvfb;
  QString display;
  if (!startXvfb(xvfb, &display)) {
    std::fprintf(stderr, "app_bench: cannot start Xvfb\n");
    return 1;
  }
  QProcess sessionBus;
  QString bus;
  if (!startSessionBus(sessionBus, &bus)) {
    std::fprintf(stderr, "app_bench: cannot start a session bus (dbus-daemon)\n");
    stop(xvfb);
    return 1;
  }
  std::vector<Subject> subjects;
  subjects.push_back({"empty Qt Quick window", reference, {QStringLiteral("plain")}, {}, {}, {}});
  subjects.push_back({"window with Chinese text", reference, {QStringLiteral("text")}, {}, {}, {}});
  subjects.push_back({"Controls Material window", reference, {QStringLiteral("controls")}, {}, {}, {}});
  subjects.push_back({"青隼 (host and App)", host, {}, {}, {}, {}});
  for (auto& s : subjects) {
    s.warmHome = std::make_unique<QTemporaryDir>();
    // One unmeasured run fills the warm home's caches and store.
    runOnce(s.program, s.args, environmentIn(s.warmHome->path(), display, bus));
  }
  for (int i = 0; i < runs; ++i) {
    for (auto& s : subjects) {
      QTemporaryDir coldHome;
      const auto cold = runOnce(s.program, s.args, environmentIn(coldHome.path(), display, bus));
      const auto warm = runOnce(s.program, s.args, environmentIn(s.warmHome->path(), display, bus));
      if (!cold || !warm) {
        std::fprintf(stderr, "app_bench: %s did not draw its first frame\n", s.label);
        stop(sessionBus);
        stop(xvfb);
        return 1;
      }
      s.cold.push_back(*cold);
      s.warm.push_back(*warm);
    }
  }
  stop(sessionBus);
  stop(xvfb);

  std::printf("%d runs each under one Xvfb; medians; memory %d s after the first frame of a warm start\n", runs,
              kIdleMs / 1000);
  std::printf("%-26s %11s %11s %10s %10s\n", "", "cold (ms)", "warm (ms)", "PSS (MB)", "USS (MB)");
  std::vector<Medians> m;
  for (const auto& s : subjects) {
    m.push_back(mediansOf(s));
    std::printf("%-26s %11.1f %11.1f %10.1f %10.1f\n", s.label, m.back().cold, m.back().warm, m.back().pss,
                m.back().uss);
  }
  const Medians& text = m[1];
  const Medians& appM = m[3];
  std::printf("ratios of the app to each reference (cold start, warm start; PSS and USS difference):\n");
  for (std::size_t i = 0; i < 3; ++i) {
    std::printf("  %-26s %5.2fx %5.2fx %+7.1f MB %+7.1f MB\n", subjects[i].label, appM.cold / m[i].cold,
                appM.warm / m[i].warm, appM.pss - m[i].pss, appM.uss - m[i].uss);
  }
  const double ratio = appM.cold / text.cold;
  const double extra = appM.pss - text.pss;
  std::printf("start (cold): %.2f x the window with Chinese text (goal <= 1.2: %s)\n", ratio,
              ratio <= 1.2 ? "met" : "not met");
  std::printf("idle PSS: %+.1f MB over the window with Chinese text (goal <= +20 MB: %s)\n", extra,
              extra <= 20 ? "met" : "not met");
  return 0;
}
