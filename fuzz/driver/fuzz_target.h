#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

// One parser of outside input under the shared mutation driver. Each target
// file defines target(); the driver owns main().
struct Target {
  const char* name;
  // Tokens worth splicing into inputs (keys, schemes, numbers at the edges).
  std::vector<std::string> dictionary;
  // Opening and closing texts the driver nests inputs in, deep and deeper.
  std::vector<std::pair<std::string, std::string>> nesting;
  // Feeds one input to the parser; answers a number naming what came of it
  // (a kind of error, a kind of value). Inputs with a new answer join the
  // pool that later inputs are mutated from.
  std::function<std::uint64_t(const std::string& input)> run;
};

Target target();

// A broken property (a value that decodes but does not encode again) is a
// finding like a crash: report it and abort.
[[noreturn]] void fail(const std::string& what);

// A small stable hash for outcome numbers.
std::uint64_t outcome(std::string_view text);
// The outcome of an error message: its kind, before any ":" and without
// digits, so that errors that echo the input do not each count as new.
std::uint64_t errorOutcome(std::string_view message);
// The outcome of the exception being handled (call inside catch).
std::uint64_t currentErrorOutcome();

}  // namespace fuzz
