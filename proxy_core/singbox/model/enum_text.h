#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>

namespace proxy_core {

// One value of an enumeration with its name and its key (the text the
// engine and the stored options use; equal to the name unless stated).
template <class E>
struct EnumEntry {
  E value;
  const char* name;
  const char* key;
};

// Specialised next to each enumeration: `typeName` and `entries`, in
// declaration order.
template <class E>
struct EnumInfo;

template <class E>
constexpr const EnumEntry<E>* findEntry(E value) {
  for (const auto& e : EnumInfo<E>::entries)
    if (e.value == value) return &e;
  return nullptr;
}

// The value's name, e.g. "preferIpv4".
template <class E>
QString enumName(E value) {
  const auto* e = findEntry(value);
  return e ? QString::fromLatin1(e->name) : QString();
}

// The value's key, e.g. "prefer_ipv4": its JSON form, and for ServiceMode,
// IPv6Mode and DomainStrategy also its stored form.
template <class E>
QString enumKey(E value) {
  const auto* e = findEntry(value);
  return e ? QString::fromLatin1(e->key) : QString();
}

// Text form: "DomainStrategy.preferIpv4".
template <class E>
QString enumToString(E value) {
  return QString::fromLatin1(EnumInfo<E>::typeName) + QLatin1Char('.') + enumName(value);
}

template <class E>
std::optional<E> enumFromName(QStringView name) {
  for (const auto& e : EnumInfo<E>::entries)
    if (name == QLatin1String(e.name)) return e.value;
  return std::nullopt;
}

template <class E>
std::optional<E> enumFromKey(QStringView key) {
  for (const auto& e : EnumInfo<E>::entries)
    if (key == QLatin1String(e.key)) return e.value;
  return std::nullopt;
}

template <class E>
constexpr std::size_t enumCount() {
  return EnumInfo<E>::entries.size();
}

}  // namespace proxy_core
