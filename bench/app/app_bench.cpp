// Launch-to-first-frame time and idle memory of the real host (an empty
// store, so the first page is the onboarding page; no web page opened) beside
// an empty Qt Quick window of the same size, alternately, under one Xvfb.
// Prints the medians and the goals: start at most 1.5 times the empty
// window's, idle PSS at most the empty window's plus 20 MB.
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
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kIdleMs = 3000;

struct Sample {
  double startMs = 0;
  double rssMb = 0;
  double pssMb = 0;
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

// Rss and Pss of the whole process, in MB.
std::optional<std::pair<double, double>> memoryOf(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  double rss = -1, pss = -1;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const auto parts = line.simplified().split(' ');
    if (parts.size() < 2) continue;
    if (parts[0] == "Rss:") rss = parts[1].toDouble() / 1024.0;
    if (parts[0] == "Pss:") pss = parts[1].toDouble() / 1024.0;
  }
  if (rss < 0 || pss < 0) return std::nullopt;
  return std::make_pair(rss, pss);
}

std::optional<Sample> runOnce(const QString& program, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProgram(program);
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
  s.rssMb = memory->first;
  s.pssMb = memory->second;
  return s;
}

// Xvfb on a display it picks itself.
bool startXvfb(QProcess& xvfb, QString* display) {
  const QString path = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (path.isEmpty()) return false;
  xvfb.start(path,
             {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
              QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24")});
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

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QString bin = QCoreApplication::applicationDirPath();
  const QString host = QDir(bin).filePath(QStringLiteral("青隼"));
  const QString empty = QDir(bin).filePath(QStringLiteral("empty_quick_window"));

  QProcess xvfb;
  QString display;
  if (!startXvfb(xvfb, &display)) {
    std::fprintf(stderr, "app_bench: cannot start Xvfb\n");
    return 1;
  }
  QTemporaryDir home;
  QDir(home.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home.filePath(QStringLiteral("run")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
  env.insert(QStringLiteral("QINGSUN_SETTINGS"), home.filePath(QStringLiteral("settings.json")));
  env.insert(QStringLiteral("QINGSUN_BENCH_FIRST_FRAME"), QStringLiteral("1"));
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

  struct Subject {
    const char* label;
    QString program;
    std::vector<Sample> samples;
  };
  std::vector<Subject> subjects{{"empty Qt Quick window", empty, {}}, {"青隼 (host and App)", host, {}}};
  // One unmeasured run each: the first launch fills caches and the store.
  for (auto& s : subjects) runOnce(s.program, env);
  for (int i = 0; i < kRuns; ++i) {
    for (auto& s : subjects) {
      const auto sample = runOnce(s.program, env);
      if (!sample) {
        std::fprintf(stderr, "app_bench: %s did not draw its first frame\n", s.label);
        stop(xvfb);
        return 1;
      }
      s.samples.push_back(*sample);
    }
  }
  stop(xvfb);

  std::printf("%d runs each under one Xvfb; medians, memory %d s after the first frame\n", kRuns, kIdleMs / 1000);
  std::printf("%-24s %12s %14s %14s\n", "", "start (ms)", "idle RSS (MB)", "idle PSS (MB)");
  std::vector<double> start, pss;
  for (const auto& s : subjects) {
    std::vector<double> t, r, p;
    for (const auto& x : s.samples) {
      t.push_back(x.startMs);
      r.push_back(x.rssMb);
      p.push_back(x.pssMb);
    }
    std::printf("%-24s %12.1f %14.1f %14.1f\n", s.label, median(t), median(r), median(p));
    start.push_back(median(t));
    pss.push_back(median(p));
  }
  const double ratio = start[1] / start[0];
  const double extra = pss[1] - pss[0];
  std::printf("start: %.2f x the empty window (goal <= 1.5: %s)\n", ratio, ratio <= 1.5 ? "met" : "not met");
  std::printf("idle PSS: %+.1f MB over the empty window (goal <= +20 MB: %s)\n", extra,
              extra <= 20 ? "met" : "not met");
  return 0;
}
