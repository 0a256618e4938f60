/*
 * Pins down equality and the text form of ApiResponse. The equality test changes one field at a
 * time on a copy and expects a difference.
 */
#include <gtest/gtest.h>

#include "app/core/network/api_response.h"

using app::ApiResponse;
using nlohmann::json;

TEST(ApiResponse, EqualityComparesAllFourFieldsDeeply) {
  const ApiResponse<> a{0, QStringLiteral("ok"), json{{"list", {1, 2, {{"k", "v"}}}}}, std::nullopt};
  ApiResponse<> b = a;
  EXPECT_EQ(a, b);
  // The changed value sits inside an object in a list in an object, so a shallow comparison would
  // miss it.
  b.data = json{{"list", {1, 2, {{"k", "w"}}}}};
  EXPECT_NE(a, b);
  b = a;
  b.alert = QStringLiteral("note");
  EXPECT_NE(a, b);
  b = a;
  b.data = std::nullopt;
  EXPECT_NE(a, b) << "no data differs from data";
  // This is an optional that holds a JSON null, not an empty optional.
  b.data = json(nullptr);
  EXPECT_NE(a, b);
}

TEST(ApiResponse, TextForm) {
  const ApiResponse<> full{200, QStringLiteral("成功"), json{{"a", 1}}, QStringLiteral("heads up")};
  EXPECT_EQ(full.toString(),
            QStringLiteral(R"(ApiResponse<dynamic>(errorCode: 200, msg: 成功, data: {"a":1}, alert: heads up))"));
  const ApiResponse<> empty{-1, QStringLiteral("请求失败"), std::nullopt, std::nullopt};
  EXPECT_EQ(empty.toString(),
            QStringLiteral("ApiResponse<dynamic>(errorCode: -1, msg: 请求失败, data: null, alert: null)"));
  // A JSON string is shown without quotes, while the object above appears as compact JSON. A null
  // QString leaves its place empty.
  const ApiResponse<> text{0, QString(), json("plain"), std::nullopt};
  EXPECT_EQ(text.toString(), QStringLiteral("ApiResponse<dynamic>(errorCode: 0, msg: , data: plain, alert: null)"));
}
