#pragma once

#include <QString>
#include <concepts>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// How a payload type appears in the text form of ApiResponse.
template <class T>
struct ApiPayloadTypeName;
template <>
struct ApiPayloadTypeName<nlohmann::json> {
  static constexpr const char* value = "dynamic";
};

// Text of a JSON payload: a text as it stands, anything else as JSON.
QString apiPayloadText(const nlohmann::json& value);
inline QString apiPayloadText(const QString& value) { return value; }
template <class T>
  requires requires(const T& t) {
    { t.toString() } -> std::convertible_to<QString>;
  }
QString apiPayloadText(const T& value) {
  return value.toString();
}

// The envelope every API call completes with, failures included.
template <class T = nlohmann::json>
struct ApiResponse {
  int errorCode = 0;
  QString msg;
  std::optional<T> data;
  std::optional<QString> alert;

  bool operator==(const ApiResponse&) const = default;

  QString toString() const {
    return QStringLiteral("ApiResponse<") + QString::fromUtf8(ApiPayloadTypeName<T>::value) +
           QStringLiteral(">(errorCode: ") + QString::number(errorCode) + QStringLiteral(", msg: ") + msg +
           QStringLiteral(", data: ") + (data ? apiPayloadText(*data) : QStringLiteral("null")) +
           QStringLiteral(", alert: ") + (alert ? *alert : QStringLiteral("null")) + QLatin1Char(')');
  }
};

}  // namespace app
