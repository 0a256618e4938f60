/*
 * Reads the first question's name from a raw DNS message and builds a failure answer out of a
 * query, checking lengths before it touches the bytes.
 */
#include "dns/dns_message.h"

#include <cctype>

namespace engine {

std::optional<std::string> dns_message::question_name(std::span<const std::uint8_t> m) {
  if (m.size() < 12) return std::nullopt;
  if (((m[4] << 8) | m[5]) == 0) return std::nullopt;
  std::size_t p = 12;
  std::string name;
  for (;;) {
    if (p >= m.size()) return std::nullopt;
    std::size_t len = m[p++];
    if (len == 0) break;
    // A label holds at most 63 bytes, so a compression pointer, whose first byte is 0xC0 or more,
    // also ends here.
    if (len > 63 || p + len > m.size()) return std::nullopt;
    if (!name.empty()) name += '.';
    for (std::size_t i = 0; i < len; ++i) name += static_cast<char>(std::tolower(m[p + i]));
    p += len;
    if (name.size() > 255) return std::nullopt;
  }
  return name;
}

std::string dns_message::servfail(std::span<const std::uint8_t> q) {
  std::string r;
  if (q.size() < 12) return r;
  // Keep the question section, drop everything after it.
  std::size_t p = 12;
  bool has_q = ((q[4] << 8) | q[5]) > 0;
  if (has_q) {
    while (p < q.size() && q[p] != 0) p += q[p] + 1u;
    // For example.com the loop stops at 12 + 8 + 4 = 24, and the question ends at 29.
    p += 5;  // zero label, type, class
    if (p > q.size()) {
      p = 12;
      has_q = false;
    }
  }
  r.assign(reinterpret_cast<const char*>(q.data()), p);
  r[2] = static_cast<char>(0x80 | (q[2] & 0x79));  // QR, keep opcode and RD
  r[3] = static_cast<char>(0x80 | 0x02);           // RA, SERVFAIL
  r[4] = 0;
  r[5] = has_q ? 1 : 0;
  // The records these counts announce were cut off, so the counts must be zero.
  for (int i = 6; i < 12; ++i) r[i] = 0;
  return r;
}

}  // namespace engine
