/*
 * Builds the conversions between option values and their stored forms, and two validators. Each
 * pair has mapFrom for reading and mapTo for writing, and the two have to mirror each other, or a
 * setting changes between saving and reading. Unusable stored data is replaced by a fallback in
 * serviceMode and reported by throwing in wholeSeconds and rules.
 */
#include "proxy_core/features/config_option/option_stored_forms.h"

#include <nlohmann/json.hpp>

#include "proxy_core/utils/validators.h"
#include "runtime/checked_numbers.h"
#include "runtime/json_reader.h"

namespace proxy_core::option_forms {

PreferencesEntryOptions<ServiceMode, QString> serviceMode(ServiceMode fallback) {
  return {.mapFrom =
              [fallback](const QString& key) {
                // mapTo writes the key of whatever mode it is given, but only the modes in this
                // list read back; another one turns into the fallback.
                for (auto mode : {ServiceMode::proxy, ServiceMode::systemProxy, ServiceMode::tun})
                  if (enumKey(mode) == key) return mode;
                return fallback;
              },
          .mapTo = [](const ServiceMode& v) { return enumKey(v); }};
}

PreferencesEntryOptions<std::chrono::milliseconds, qint64> wholeSeconds() {
  return {.mapFrom = [](const qint64& s) -> std::chrono::milliseconds {
            // The checked conversion yields nothing when the count does not fit in milliseconds,
            // which becomes an error instead of an overflow.
            if (auto ms = rt::checked::seconds(s)) return *ms;
            throw rt::Error(QStringLiteral("duration out of range: %1 s").arg(s));
          },
          .mapTo = [](const std::chrono::milliseconds& d) -> qint64 {
            // duration_cast cuts toward zero: 1999 ms is stored as 1 and reads back as 1000 ms.
            return std::chrono::duration_cast<std::chrono::seconds>(d).count();
          }};
}

PreferencesEntryOptions<OptionalRange, QString> range(bool allowEmpty) {
  return {.mapFrom = [allowEmpty](const QString& text) { return OptionalRange::parse(text, allowEmpty); },
          .mapTo = [](const OptionalRange& r) { return r.format(); }};
}

PreferencesEntryOptions<std::vector<SingboxRule>, QString> rules() {
  return {.mapFrom =
              [](const QString& text) {
                const auto json = rt::json_reader::parse(text.toStdString());  // throws on bad JSON
                if (!json.is_array()) throw rt::Error(QStringLiteral("the rule list is not an array"));
                std::vector<SingboxRule> out;
                // An exception from one rule leaves the lambda, so a partly read list is not
                // returned.
                for (const auto& e : json) out.push_back(SingboxRule::fromJson(e));
                return out;
              },
          .mapTo =
              [](const std::vector<SingboxRule>& list) {
                auto arr = nlohmann::ordered_json::array();
                for (const auto& r : list) arr.push_back(r.toJson());
                return QString::fromStdString(arr.dump());
              }};
}

bool notBlank(const QString& text) { return !text.trimmed().isEmpty(); }

// isPort works on text, so 12334 is checked as its decimal digits.
bool isPortNumber(const qint64& port) { return isPort(QString::number(port)); }

}  // namespace proxy_core::option_forms
