#include <gtest/gtest.h>

#include "proxy_core/utils/validators.h"

using proxy_core::isPort;
using proxy_core::isUrl;

TEST(IsPort, AcceptsOneTo65535WrittenPlainly) {
  const std::pair<const char*, bool> cases[] = {
      {"1", true},     {"80", true},    {"8080", true},  {"10000", true},   {"59999", true},  {"64999", true},
      {"65499", true}, {"65529", true}, {"65535", true}, {"0", false},      {"65536", false}, {"70000", false},
      {"080", false},  {"00", false},   {"", false},     {"+80", false},    {"-1", false},    {" 80", false},
      {"80 ", false},  {"80\n", false}, {"8a", false},   {"100000", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(isPort(text), expected) << '"' << text << '"';
}

TEST(IsUrl, MatchesPublicAddressesAndDomainNames) {
  const std::pair<const char*, bool> cases[] = {
      // schemes
      {"https://example.com", true},
      {"http://example.com:8080/path?q=1#top", true},
      {"ftp://user:secret@files.example.org/pub", true},
      {"//cdn.example.net/sub", true},
      {"example.com", false},
      {"mailto:someone@example.com", false},
      {"ws://example.com", false},
      // hosts
      {"http://8.8.8.8", true},
      {"http://172.32.0.1", true},
      {"http://192.168.1.1", false},
      {"http://10.1.2.3", false},
      {"http://127.0.0.1:9090", false},
      {"http://169.254.1.1", false},
      {"http://172.16.0.1", false},
      {"http://172.31.255.1", false},
      {"http://224.0.0.1", false},
      {"http://8.8.8.255", false},
      {"http://localhost", false},
      {"http://localhost:8080/sub", false},
      {"https://my_host.example.com", true},
      {"https://例子.中国/订阅", true},
      {"https://example.com.", true},
      {"https://example.c", false},
      {"https://-example.com", false},
      // port and rest
      {"https://example.com:1", false},
      {"https://example.com:123456", false},
      {"https://example.com/with space", false},
      {"https://exa mple.com", false},
      {"https://example.com/a\nb", false},
      // trimmed and lower-cased first
      {"  HTTPS://Example.COM/Sub?Token=ABC  ", true},
      {"\thttp://EXAMPLE.org\n", true},
      {"  HTTP://LOCALHOST  ", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(isUrl(QString::fromUtf8(text)), expected) << '"' << text << '"';
}
