#pragma once

#include <QString>
#include <chrono>
#include <vector>

#include "proxy_core/core/preferences/preferences_entry.h"
#include "proxy_core/singbox/model/enum_text.h"
#include "proxy_core/singbox/model/service_mode.h"
#include "proxy_core/singbox/model/singbox_rule.h"
#include "proxy_core/utils/optional_range.h"
#include "runtime/error_text.h"

namespace proxy_core::option_forms {

// Enumerations kept as their value name; an unknown name is an error, so
// the entry logs it and reads the default.
template <class E>
PreferencesEntryOptions<E, QString> byName() {
  return {
      .mapFrom =
          [](const QString& name) {
            if (auto v = enumFromName<E>(name)) return *v;
            throw rt::Error(QStringLiteral("no %1 named [%2]").arg(QString::fromLatin1(EnumInfo<E>::typeName), name));
          },
      .mapTo = [](const E& v) { return enumName(v); }};
}

// Enumerations kept as their key text; no match reads as `fallback`.
template <class E>
PreferencesEntryOptions<E, QString> byKey(E fallback) {
  return {.mapFrom = [fallback](const QString& key) { return enumFromKey<E>(key).value_or(fallback); },
          .mapTo = [](const E& v) { return enumKey(v); }};
}

// The service mode reads back only as proxy, systemProxy or tun.
PreferencesEntryOptions<ServiceMode, QString> serviceMode(ServiceMode fallback);

PreferencesEntryOptions<std::chrono::milliseconds, qint64> wholeSeconds();

// Ranges kept as their format() text; `allowEmpty` makes "" the open range.
PreferencesEntryOptions<OptionalRange, QString> range(bool allowEmpty);

// The rule list kept as the compact JSON text of its array.
PreferencesEntryOptions<std::vector<SingboxRule>, QString> rules();

bool notBlank(const QString& text);
bool isPortNumber(const qint64& port);

}  // namespace proxy_core::option_forms
