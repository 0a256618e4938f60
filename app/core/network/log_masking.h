#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/core/network/request_options.h"

namespace app::log_masking {

// Members of request bodies whose values never reach a log.
const std::set<std::string>& requestSecrets();
// Members of answer bodies whose values never reach a log.
const std::set<std::string>& answerSecrets();

// `value` with the named members masked at any depth, also inside texts that
// hold JSON objects or lists.
nlohmann::json masked(const nlohmann::json& value, const std::set<std::string>& names);

// Headers whose values never reach a log.
bool isSecretHeader(const QString& name);

// The loggable text of a body.
QString bodyText(const nlohmann::json& value, const std::set<std::string>& names);
QString bodyText(const RequestBody& body);

inline constexpr const char* kMask = "***";

}  // namespace app::log_masking
