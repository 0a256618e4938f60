// Profile links, pasted content and subscription headers, as a user or a
// subscription source would hand them over. Every profile they give must
// be storable: its date-times encode.
#include "fuzz/driver/fuzz_target.h"
#include "proxy_core/core/database/codecs/column_codecs.h"
#include "proxy_core/features/profile/parsing/link_parser.h"
#include "proxy_core/features/profile/parsing/profile_parser.h"
#include "proxy_core/features/profile/parsing/safe_decode_base64.h"
#include "proxy_core/features/profile/parsing/subscription_headers.h"
#include "runtime/error_text.h"

namespace fuzz {

namespace {

// Local time as the users have it: Asia/Shanghai, whose far past is a local
// mean time of +8:05:43.
const bool kShanghai = [] {
  // Runs while this file's globals are initialised, ahead of the parsing in run(). tzset() makes
  // the C library take up the changed variable.
  qputenv("TZ", "Asia/Shanghai");
  tzset();
  return true;
}();

// Turns an encoding error into a finding. run() calls this inside a catch-all, but fail() aborts
// instead of throwing, so the finding is not swallowed there as an ordinary outcome.
void expectStorable(const proxy_core::RemoteProfileEntity& profile) {
  try {
    (void)proxy_core::column_codecs::encodeDateTime(profile.lastUpdate);
    // The expiry exists only when the profile came with subscription info.
    if (profile.subInfo) (void)proxy_core::column_codecs::encodeDateTime(profile.subInfo->expire);
  } catch (const rt::Error& e) {
    fail("a parsed profile cannot be stored: " + e.message().toStdString());
  }
}

// Tries each parser on the same text, whatever the earlier ones made of it, and XORs the outcomes
// together. The factors 3 and 5 on later errors keep the same error in two steps from cancelling
// out.
std::uint64_t run(const std::string& input) {
  const QString text = QString::fromUtf8(input);
  std::uint64_t result = 0;
  // Stands outside the try blocks: text that is no link has to come back empty, as an exception
  // here would leave run(). Only whether the name is empty enters the outcome, as 0 or 1.
  if (auto link = proxy_core::LinkParser::parse(text)) result = outcome("link " + std::to_string(link->name.isEmpty()));
  try {
    // The name is cut to 12 characters to limit how many outcomes made-up names can produce.
    const auto named = proxy_core::LinkParser::protocol(text);
    result ^= outcome(named.name.left(12).toStdString());
  } catch (...) {
    result ^= currentErrorOutcome();
  }
  try {
    // The headers are read from the same text as the content, so a single input can exercise both
    // together.
    const auto profile = proxy_core::ProfileParser::parse(text, proxy_core::parseHeadersFromContent(text));
    expectStorable(profile);
    // The two flags print as digits, such as "profile 10" for options without subscription info,
    // which makes four outcomes at most.
    result ^=
        outcome("profile " + std::to_string(profile.options.has_value()) + std::to_string(profile.subInfo.has_value()));
  } catch (...) {
    result ^= currentErrorOutcome() * 3;
  }
  try {
    if (auto info = proxy_core::ProfileParser::parseSubscriptionInfo(text)) {
      (void)proxy_core::column_codecs::encodeDateTime(info->expire);
      result ^= outcome("info");
    }
  } catch (...) {
    result ^= currentErrorOutcome() * 5;
  }
  (void)proxy_core::safeDecodeBase64(text);
  return result;
}

}  // namespace

// The "%" pair has no closing text, so nesting at depth 2 just puts "%%" before the chosen part.
Target target() {
  return {"links",
          {"https://",
           "http://",
           "//",
           "sing-box://import-remote-profile?url=",
           "clash://install-config?url=",
           "plover://import/",
           "plover://install-sub?url=",
           "#",
           "?",
           "&name=",
           "%20",
           "%E8%8A%82",
           "ss://",
           "vmess://",
           "vless://",
           "trojan://",
           "hy2://",
           "\n",
           "//profile-title: ",
           "#subscription-userinfo: ",
           "#profile-update-interval: ",
           "#support-url: ",
           "#profile-web-page-url: ",
           "base64:",
           "upload=",
           "download=",
           "total=",
           "expire=",
           "; ",
           "content-disposition: attachment; filename=\"a.yaml\"",
           "10.0.0.1",
           "[::1]"},
          {{"[", "]"}, {"%", ""}, {"#", "\n"}},
          run};
}

}  // namespace fuzz
