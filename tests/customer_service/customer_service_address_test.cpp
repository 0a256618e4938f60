#include <gtest/gtest.h>

#include "app/features/customer_service/customer_service_address.h"

namespace {

TEST(CustomerServiceAddress, SetsTheUidAndKeepsTheOtherParameters) {
  struct Case {
    const char* address;
    const char* uid;
    const char* expected;  // nullptr: does not parse
  };
  const Case cases[] = {
      {"https://kf.example.com/chat", "42", "https://kf.example.com/chat?uid=42"},
      {"https://kf.example.com/chat?a=1&b=2", "42", "https://kf.example.com/chat?a=1&b=2&uid=42"},
      // An existing uid is replaced in its place; a repeated name keeps its first place and last value.
      {"https://kf.example.com/chat?uid=7&a=1&a=3&b=2", "42", "https://kf.example.com/chat?uid=42&a=3&b=2"},
      {"https://kf.example.com/chat?a=1&uid=7&uid=8", "42", "https://kf.example.com/chat?a=1&uid=42"},
      // Form encoding: blanks as "+", everything else outside the safe set escaped.
      {"https://kf.example.com/chat?name=a%20b+c&x", "u 1/ü",
       "https://kf.example.com/chat?name=a+b+c&x=&uid=u+1%2F%C3%BC"},
      {"https://kf.example.com/chat?a=1#top", "42", "https://kf.example.com/chat?a=1&uid=42#top"},
      // No id: the address as configured.
      {"https://kf.example.com/chat?uid=7&a=1&a=3", "", "https://kf.example.com/chat?uid=7&a=1&a=3"},
      {"http://[::1", "42", nullptr},
      {"https://kf.example.com/a b", "42", nullptr},
  };
  for (const auto& c : cases) {
    const auto url = app::customerServiceAddress(QString::fromUtf8(c.address), QString::fromUtf8(c.uid));
    if (!c.expected) {
      EXPECT_FALSE(url.has_value()) << c.address;
      continue;
    }
    ASSERT_TRUE(url.has_value()) << c.address;
    EXPECT_EQ(url->toString(QUrl::FullyEncoded).toStdString(), c.expected) << c.address;
  }
}

}  // namespace
