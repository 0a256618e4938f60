// CPU time of a process or of a set of this process's threads, read from
// /proc (user plus system time), to set the engine's cost per GB beside
// that of Debian's clients.
#pragma once

#include <sys/types.h>

#include <set>

namespace engine_bench {

// The ids of this process's threads.
std::set<pid_t> own_threads();
// CPU seconds used so far by those threads of this process (ended ones count 0).
double threads_cpu_seconds(const std::set<pid_t>& tids);
// CPU seconds used so far by another process.
double process_cpu_seconds(pid_t pid);

}  // namespace engine_bench
