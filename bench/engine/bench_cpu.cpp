/*
 * Takes CPU time from /proc: one parser adds the user and system ticks of a stat line and turns
 * them into seconds, and it serves both a whole process and a set of this process's threads,
 * summed one by one. A stat file that cannot be opened counts as zero.
 */
#include "bench_cpu.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace engine_bench {

namespace {

// Fields 14 and 15 of a stat line (after the parenthesised name).
double stat_cpu_seconds(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return 0;
  // The name may itself hold spaces and parentheses, so the last ')' ends it: in "7 (a) b) S 1"
  // the fields go on at S, which is field 3.
  auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace

std::set<pid_t> own_threads() {
  std::set<pid_t> out;
  if (DIR* d = ::opendir("/proc/self/task")) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') out.insert(static_cast<pid_t>(std::atoi(e->d_name)));
    ::closedir(d);
  }
  return out;
}

double threads_cpu_seconds(const std::set<pid_t>& tids) {
  double sum = 0;
  for (pid_t t : tids) sum += stat_cpu_seconds("/proc/self/task/" + std::to_string(t) + "/stat");
  return sum;
}

double process_cpu_seconds(pid_t pid) { return stat_cpu_seconds("/proc/" + std::to_string(pid) + "/stat"); }

}  // namespace engine_bench
