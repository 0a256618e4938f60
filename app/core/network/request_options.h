#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>
#include <vector>

#include "app/core/network/form_data.h"

namespace app {

// No body, a JSON value, or form data.
using RequestBody = std::variant<std::monostate, nlohmann::json, FormData>;

// Headers keep their order; names compare without regard to case.
class HeaderList {
 public:
  void set(const QString& name, const QString& value);
  // The value, or the empty text when the header is absent.
  QString value(const QString& name) const;
  bool contains(const QString& name) const;
  void remove(const QString& name);
  const std::vector<std::pair<QString, QString>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<QString, QString>> entries_;
};

// One request as the steps see it and may change it.
struct RequestOptions {
  QString method;  // upper case
  QString baseUrl;
  QString path;
  HeaderList headers;
  RequestBody body;
  int connectTimeoutMs = 15000;
  int receiveTimeoutMs = 15000;

  // baseUrl joined with path; an absolute path stands on its own.
  QString url() const;
  bool hasBody() const { return !std::holds_alternative<std::monostate>(body); }
};

}  // namespace app
