/*
 * Table-driven checks of the code that turns pasted or downloaded profile text into data. Most
 * tests loop over an array of cases and tag failures with a trace of the input or its label, so
 * one bad row is easy to find. The parsers build on one another: base64 text is decoded first,
 * header comments are read from the result, and profile names, subscription figures and options
 * come from those headers. The cases also separate three outcomes a caller must tell apart: a
 * value, a quiet "nothing here", and a thrown rt::Error.
 */
#include <gtest/gtest.h>

#include "proxy_core/features/profile/parsing/link_parser.h"
#include "proxy_core/features/profile/parsing/profile_parser.h"
#include "proxy_core/features/profile/parsing/safe_decode_base64.h"
#include "proxy_core/features/profile/parsing/subscription_headers.h"
#include "runtime/error_text.h"

using namespace proxy_core;

namespace {
// Encodes the UTF-8 bytes with the standard alphabet and with padding, the strict form that
// safeDecodeBase64 requires. Going through UTF-8 keeps text such as 测试 intact.
QString b64(const QString& s) { return QString::fromLatin1(s.toUtf8().toBase64()); }
}  // namespace

// Input that fails a check comes back unchanged instead of raising an error, so callers can pass
// plain text through the same function.
TEST(SafeDecodeBase64, DecodesOnlyStrictBase64OfUtf8) {
  struct Case {
    QString in;
    QString out;
  };
  // Rows whose two strings are equal are the refusals. "aGVsbG8" has 7 characters where padded
  // base64 needs a multiple of 4, so it is returned as it stands, while "aGVsbG8=" has 8 and gives
  // "hello".
  const Case cases[] = {
      {QStringLiteral("aGVsbG8="), QStringLiteral("hello")},
      {QStringLiteral("YWJj"), QStringLiteral("abc")},             // short text that happens to be base64
      {QStringLiteral("aGVsbG8"), QStringLiteral("aGVsbG8")},      // padding required
      {QStringLiteral("aGVs bG8="), QStringLiteral("aGVs bG8=")},  // no white space
      {QStringLiteral("/w=="), QStringLiteral("/w==")},            // 0xFF is no UTF-8
      {QStringLiteral("5rWL6K-V"), QStringLiteral("测试")},        // URL-safe alphabet
      {QStringLiteral("{\"outbounds\": []}"), QStringLiteral("{\"outbounds\": []}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.toStdString());
    EXPECT_EQ(safeDecodeBase64(c.in), c.out);
  }
}

TEST(LinkParser, RecognisesLinks) {
  struct Case {
    const char* input;
    // nullopt means the input is not a link and has to be handled as content or refused.
    std::optional<ProfileLink> expected;
  };
  // The two ways of carrying a name differ. After import/ the fragment is the name and stays
  // encoded (My%20Sub), whereas a name in the query is decoded, with A+B giving "A B". For a plain
  // https address that name parameter is read but also stays in the stored URL. install-sub works
  // for plover yet not for clash, and a known scheme without a url parameter gives nullopt.
  const Case cases[] = {
      {"plover://import/https://sub.example.com/s?token=abc#My%20Sub",
       ProfileLink{"My%20Sub", "https://sub.example.com/s?token=abc"}},
      {"plover://import/https://sub.example.com/s", ProfileLink{"", "https://sub.example.com/s"}},
      {"clash://install-config?url=https%3A%2F%2Fsub.example.com%2Fa", ProfileLink{"", "https://sub.example.com/a"}},
      {"clash://install-sub?url=https%3A%2F%2Fsub.example.com%2Fa", std::nullopt},
      {"clashmeta://install-config?url=https://a.example.com/x&name=A", ProfileLink{"A", "https://a.example.com/x"}},
      {"sing-box://import-remote-profile?url=https://a.example.com/x&name=Foo",
       ProfileLink{"Foo", "https://a.example.com/x"}},
      {"plover://install-sub?url=https://a.example.com/x&name=A+B", ProfileLink{"A B", "https://a.example.com/x"}},
      {"plover://install-config?name=only", std::nullopt},
      {"https://sub.example.com/s?name=My%20Sub", ProfileLink{"My Sub", "https://sub.example.com/s?name=My%20Sub"}},
      {"  https://sub.example.com/s  ", ProfileLink{"", "https://sub.example.com/s"}},
      {"https://192.168.1.1/sub", std::nullopt},  // private host: content, not a link
      {"vless://uuid@host.example.com:443#name", std::nullopt},
      {"{\"outbounds\": []}", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(LinkParser::parse(QString::fromUtf8(c.input)), c.expected);
  }
}

// A profile-title comment beats everything else. After it come the decoded fragment of the first
// line with a known scheme, then the display name of that scheme, then "Unknown".
TEST(LinkParser, NamesPastedContent) {
  struct Case {
    QString content;
    QString name;
  };
  // In the first row the vmess fragment is not used, and the search stops at that line, so "Other"
  // on the next line is not reached either. Lines that are no link are skipped, which is why the
  // fourth row is named after its second line.
  const Case cases[] = {
      {QStringLiteral("vmess://abc#Frag\nvless://def@h.example.com:1#Other"), QStringLiteral("VMess")},
      {QStringLiteral("trojan://pw@h.example.com:443#%E6%B5%8B%E8%AF%95"), QStringLiteral("测试")},
      {QStringLiteral("trojan://pw@h.example.com:443"), QStringLiteral("Trojan")},
      {QStringLiteral("not a link\nhy2://pw@h.example.com:443"), QStringLiteral("Hysteria2")},
      {QStringLiteral("{\"outbounds\": []}"), QStringLiteral("Unknown")},
      {QStringLiteral("// profile-title: My Title\n{\"outbounds\": []}"), QStringLiteral("My Title")},
      {QStringLiteral("#profile-title: Titled\nss://abc#Ignored"), QStringLiteral("Titled")},
      {b64(QStringLiteral("wg://key@h.example.com:51820#Tunnel")), QStringLiteral("Tunnel")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.toStdString());
    EXPECT_EQ(LinkParser::protocol(c.content).name, c.name);
  }
  // Besides the name, the result carries the content in decoded form, so a caller need not decode
  // it again.
  EXPECT_EQ(LinkParser::protocol(b64(QStringLiteral("{\"a\":1}"))).content, QStringLiteral("{\"a\":1}"));
}

// All four fields must be present and numeric to give a result. Fractions are cut off, a repeated
// key keeps its last value, and whatever follows a second equals sign is dropped.
TEST(SubscriptionInfoParsing, Table) {
  struct Case {
    const char* text;
    std::optional<std::array<std::int64_t, 4>> expected;  // upload, download, total, expire seconds
  };
  const std::int64_t unlimited = SubscriptionInfo::unlimitedTotal;
  const std::int64_t never = SubscriptionInfo::noExpirySeconds;
  // Zero and empty both mean "no limit" for total and expire, but a missing expire gives no result
  // at all. For the expiry, 253402300799 is the last second accepted; one more, or a negative
  // value, turns into the no-expiry value.
  const Case cases[] = {
      {"upload=1; download=2; total=3; expire=4", std::array<std::int64_t, 4>{1, 2, 3, 4}},
      {"upload=1; download=2; total=0; expire=0", std::array<std::int64_t, 4>{1, 2, unlimited, never}},
      {"upload=1; download=2; total=; expire=", std::array<std::int64_t, 4>{1, 2, unlimited, never}},
      {"upload=1.9; download=2; total=3; expire=4", std::array<std::int64_t, 4>{1, 2, 3, 4}},
      {"upload=1; download=2; total=3; expire=4=5", std::array<std::int64_t, 4>{1, 2, 3, 4}},
      {"upload=1; upload=5; download=2; total=3; expire=4", std::array<std::int64_t, 4>{5, 2, 3, 4}},
      {"upload=1; download=2; total=3", std::nullopt},
      {"upload=1; download=x; total=3; expire=4", std::nullopt},
      {"upload=NaN; download=2; total=3; expire=4", std::nullopt},
      {"upload=1; download=inf; total=3; expire=4", std::nullopt},
      // an expiry no stored date-time can hold counts as absent
      {"upload=1; download=2; total=3; expire=9000000000000", std::array<std::int64_t, 4>{1, 2, 3, never}},
      {"upload=1; download=2; total=3; expire=-9000000000000", std::array<std::int64_t, 4>{1, 2, 3, never}},
      {"upload=1; download=2; total=3; expire=-1", std::array<std::int64_t, 4>{1, 2, 3, never}},
      {"upload=1; download=2; total=3; expire=253402300800", std::array<std::int64_t, 4>{1, 2, 3, never}},
      {"upload=1; download=2; total=3; expire=253402300799", std::array<std::int64_t, 4>{1, 2, 3, 253402300799}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto info = ProfileParser::parseSubscriptionInfo(QString::fromLatin1(c.text));
    // Comparing presence with a fatal assertion first makes the dereferences below valid: past the
    // next line both optionals hold a value.
    ASSERT_EQ(info.has_value(), c.expected.has_value());
    if (!info) continue;
    EXPECT_EQ(info->upload, (*c.expected)[0]);
    EXPECT_EQ(info->download, (*c.expected)[1]);
    EXPECT_EQ(info->total, (*c.expected)[2]);
    // The header counts in seconds and Qt in milliseconds, so expire=4 must read back as 4000.
    EXPECT_EQ(info->expire.toMSecsSinceEpoch(), (*c.expected)[3] * 1000);
    EXPECT_EQ(info->expire.timeSpec(), Qt::LocalTime);
  }
  // Broken syntax throws, unlike the unusable values above that give nullopt. The trailing
  // semicolon leaves an empty last part without an equals sign, "download" has none either, and
  // 1e30 is a finite number too large for 64 bits.
  for (const char* bad : {"upload=1; download=2; total=3; expire=4;", "upload=1; download",
                          "upload=1e30; download=2; total=3; expire=4"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ProfileParser::parseSubscriptionInfo(QString::fromLatin1(bad)), rt::Error);
  }
}

// The name is taken from the first source that yields one: a single non-blank profile-title, the
// file name in content-disposition, the URL fragment, the last path segment without its extension,
// and finally "Remote Profile".
TEST(ProfileParser, NamesAndOptionsFromHeaders) {
  struct Case {
    const char* label;
    QString url;
    SubscriptionHeaders headers;
    QString name;
  };
  const Case cases[] = {
      {"title", "https://e.example.com/s", {{"profile-title", {"  Mine  "}}}, "Mine"},
      {"base64 title", "https://e.example.com/s", {{"profile-title", {"base64:" + b64("测试")}}}, "测试"},
      {"title twice is ignored",
       "https://e.example.com/s",
       {{"profile-title", {"a", "b"}}, {"content-disposition", {"attachment; filename=\"file name.yaml\""}}},
       "file name.yaml"},
      {"fragment stays encoded", "https://e.example.com/s#My%20Sub", {}, "My%20Sub"},
      {"last segment without extension and query", "https://e.example.com/p/config.yaml?token=1", {}, "config"},
      {"nothing", "", {}, "Remote Profile"},
      {"blank title falls through", "https://e.example.com/p/clash", {{"profile-title", {"   "}}}, "clash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto p = ProfileParser::parse(c.url, c.headers);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.url, c.url);
    EXPECT_FALSE(p.active);
    // The id is not derived from the case, so only its length can be compared.
    EXPECT_EQ(p.id.size(), 36);
  }

  // Good headers fill options and subInfo together. The interval is a whole number of hours, and
  // the two page addresses end up inside subInfo.
  const auto full = ProfileParser::parse(QStringLiteral(" https://e.example.com/s "),
                                         {{"profile-update-interval", {"12"}},
                                          {"subscription-userinfo", {"upload=1; download=2; total=3; expire=4"}},
                                          {"profile-web-page-url", {"https://page.example.com"}},
                                          {"support-url", {"http://192.168.1.1/help"}}});
  EXPECT_EQ(full.url, QStringLiteral(" https://e.example.com/s "));  // as passed in
  ASSERT_TRUE(full.options);
  EXPECT_EQ(full.options->updateInterval, std::chrono::hours(12));
  ASSERT_TRUE(full.subInfo);
  EXPECT_EQ(full.subInfo->webPageUrl, QStringLiteral("https://page.example.com"));
  EXPECT_EQ(full.subInfo->supportUrl, std::nullopt);  // not a public address

  // A support address alone creates no subInfo: without subscription-userinfo there is nothing to
  // attach it to.
  const auto noInfo =
      ProfileParser::parse(QStringLiteral("https://e.example.com/s"), {{"support-url", {"https://help.example.com"}}});
  EXPECT_FALSE(noInfo.subInfo);
  EXPECT_FALSE(noInfo.options);

  // A header that is present but malformed fails the whole parse instead of falling back as a
  // blank title does. An interval must be a whole number, and one that is too large is refused as
  // well.
  for (const auto& bad : std::vector<SubscriptionHeaders>{{{"profile-update-interval", {"1.5"}}},
                                                          {{"profile-update-interval", {"99999999999999999"}}},
                                                          {{"profile-title", {"base64:!!!"}}},
                                                          {{"subscription-userinfo", {"upload=1;"}}}}) {
    EXPECT_THROW(ProfileParser::parse(QStringLiteral("https://e.example.com/s"), bad), rt::Error);
  }
}

// Only lines that start with a comment sign, name a known header and have a value are kept. The
// first title wins over the second.
TEST(SubscriptionHeaders, ReadFromTheFirstTenCommentLines) {
  QStringList lines{QStringLiteral("#profile-title: First"),
                    QStringLiteral("# Profile-Title: Second"),
                    QStringLiteral("//subscription-userinfo: upload=1; download=2; total=3; expire=4"),
                    QStringLiteral("#support-url:"),
                    QStringLiteral("#unknown-header: x"),
                    QStringLiteral("profile-update-interval: 5")};
  while (lines.size() < 10) lines << QStringLiteral("{}");
  lines << QStringLiteral("#profile-web-page-url: https://late.example.com");
  const auto headers = parseHeadersFromContent(lines.join(QLatin1Char('\n')));
  // The extra parentheses are needed because the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ(headers, (SubscriptionHeaders{{"profile-title", {"First"}},
                                          {"subscription-userinfo", {"upload=1; download=2; total=3; expire=4"}}}));
  // Content that is base64 as a whole is decoded before its lines are scanned.
  EXPECT_EQ(parseHeadersFromContent(b64(QStringLiteral("//profile-title: Encoded\n{}"))),
            (SubscriptionHeaders{{"profile-title", {"Encoded"}}}));
}
