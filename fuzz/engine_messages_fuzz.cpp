// The engine's status and group messages, as a misbehaving engine would
// post them to the status and group ports.
#include "fuzz/driver/fuzz_target.h"
#include "proxy_core/singbox/model/singbox_status.h"
#include "proxy_core/singbox/service/active_groups_watch.h"
#include "runtime/error_text.h"

namespace fuzz {

namespace {

// Both decoders get the same bytes and their outcomes are folded into one number. An exception
// counts as an outcome too, so bad input does not end the run.
std::uint64_t run(const std::string& input) {
  const QByteArray message = QByteArray::fromStdString(input);
  std::uint64_t result = 0;
  try {
    const auto status = proxy_core::SingboxStatus::fromMessage(message);
    // Only the first 30 characters count, so that long texts differing further on do not each look
    // new.
    result = outcome(status.toString().left(30).toStdString());
  } catch (...) {
    result = currentErrorOutcome();
  }
  try {
    const auto groups = proxy_core::ActiveGroupsWatch::decode(message);
    std::size_t members = 0;
    // The conversions run for their side effects alone: a group that decodes must also survive
    // being printed and dumped.
    for (const auto& g : groups) {
      (void)g.toString();
      (void)g.toJson().dump();
      members += g.items.size();
    }
    // Counts stop at 3, so 3 groups and 300 groups give the same answer and the pool does not grow
    // with mere size.
    result ^= outcome("groups " + std::to_string(std::min<std::size_t>(groups.size(), 3)) + " " +
                      std::to_string(std::min<std::size_t>(members, 3)));
  } catch (...) {
    // Without the factor, the same error from both decoders would cancel to 0 under the XOR.
    result ^= currentErrorOutcome() * 31;
  }
  return result;
}

}  // namespace

Target target() {
  return {"engine_messages",
          {"\"status\":", "\"Stopped\"", "\"Starting\"", "\"Started\"", "\"Stopping\"",
           "\"alert\":", "\"message\":", "\"StartService\"", "\"tag\":", "\"type\":", "\"selector\"", "\"urltest\"",
           "\"selected\":", "\"items\":", "\"url-test-delay\":", "error:"},
          {{"[", "]"}, {"{\"a\":", "}"}, {"{\"items\":[", "]}"}},
          run};
}

}  // namespace fuzz
