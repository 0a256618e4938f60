// Time of the parse entry point for generated valid configurations that
// grow by their number of members.
#pragma once

#include <string>

namespace engine_bench {

// Prints one line per size: members, document size, best time of rounds.
void print_parse_times(const std::string& dir, int rounds);

}  // namespace engine_bench
