/*
 * Moves one preference between the program's type T and the stored type P. A read goes from the
 * store through fetch(), storedAs() and mapFrom to the validator; a write goes through toStored()
 * and the validator to storeAs(). Trouble on a read ends in the default, while a write answers
 * false, or fails if the conversion itself throws. No value is cached here, so each read asks the
 * store again.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <type_traits>

#include "proxy_core/core/logger/infra_logger.h"
#include "proxy_core/core/preferences/preference_type_name.h"
#include "proxy_core/core/preferences/preference_value_text.h"
#include "proxy_core/core/preferences/shared_preferences.h"
#include "runtime/error_text.h"
#include "runtime/task.h"

namespace proxy_core {

// Conversions and check of one preference: `mapFrom` turns the stored form P
// into the program's T, `mapTo` the other way; a value `validator` rejects is
// never returned and never stored.
template <class T, class P = T>
struct PreferencesEntryOptions {
  // May stay empty only when T and P are the same type; otherwise fetch() throws for a stored
  // value and read() answers the default.
  std::function<T(const P&)> mapFrom = {};
  // May stay empty when T converts implicitly to P, because toStored() then casts the value.
  std::function<P(const T&)> mapTo = {};
  // Judges the program's form T, not the stored form P. When empty, every value is accepted.
  std::function<bool(const T&)> validator = {};
};

namespace detail {

// Maps a type to the QMetaType id its stored value must carry. The match is exact: int, unlike
// qint64, gives UnknownType, which storedAs() refuses.
template <class X>
constexpr int storedKindOf() {
  if constexpr (std::is_same_v<X, QString>)
    return QMetaType::QString;
  else if constexpr (std::is_same_v<X, bool>)
    return QMetaType::Bool;
  else if constexpr (std::is_same_v<X, qint64>)
    return QMetaType::LongLong;
  else if constexpr (std::is_same_v<X, double>)
    return QMetaType::Double;
  else if constexpr (std::is_same_v<X, QStringList>)
    return QMetaType::QStringList;
  else
    return QMetaType::UnknownType;
}

// The stored value as X; a value of another kind is a type error.
template <class X>
X storedAs(const QVariant& stored) {
  constexpr int kind = storedKindOf<X>();
  // QVariant's own conversions are deliberately not used: a stored text "5" asked for as qint64
  // throws instead of giving 5.
  if (kind != QMetaType::UnknownType && stored.typeId() == kind) return stored.value<X>();
  throw rt::Error(
      QStringLiteral("stored %1 is not a %2").arg(QString::fromUtf8(stored.typeName()), preferenceTypeName<X>()));
}

// Picks the setter from the type at compile time. Integers of any width go in as qint64 and
// floating-point values as double; a type without a setter throws when called, which write() turns
// into false.
template <class X>
bool storeAs(SharedPreferences& store, const QString& key, const X& value) {
  if constexpr (std::is_same_v<X, QString>)
    return store.setString(key, value);
  else if constexpr (std::is_same_v<X, bool>)
    return store.setBool(key, value);
  else if constexpr (std::is_integral_v<X>)
    return store.setInt(key, static_cast<qint64>(value));
  else if constexpr (std::is_floating_point_v<X>)
    return store.setDouble(key, static_cast<double>(value));
  else if constexpr (std::is_same_v<X, QStringList>)
    return store.setStringList(key, value);
  else
    throw rt::Error(QStringLiteral("Invalid Type"));
}

}  // namespace detail

// One key of the preferences store with a default, optional conversions and
// an optional check. Reads never fail: whatever is unreadable, of another
// kind, unconvertible or rejected reads as the default.
template <class T, class P = T>
class PreferencesEntry : private InfraLogger {
 public:
  using Options = PreferencesEntryOptions<T, P>;

  PreferencesEntry(std::shared_ptr<SharedPreferences> store, QString key, T defaultValue, Options options = {})
      : InfraLogger(QStringLiteral("PreferencesEntry<%1, %2>").arg(preferenceTypeName<T>(), preferenceTypeName<P>())),
        store_(std::move(store)),
        key_(std::move(key)),
        default_(std::move(defaultValue)),
        options_(std::move(options)) {}

  const QString& key() const { return key_; }
  const T& defaultValue() const { return default_; }

  T read() const {
    loggy().debug(QStringLiteral("getting persisted preference [%1](%2)").arg(key_, preferenceTypeName<T>()));
    try {
      T value = fetch();
      // The default is handed out without a check, so a validator that would reject it has no
      // effect on it.
      if (options_.validator && !options_.validator(value)) return default_;
      return value;
    } catch (...) {
      const QString error = rt::describeError(std::current_exception());
      loggy().warning(QStringLiteral("error getting preference[%1]: %2").arg(key_, error), error);
      return default_;
    }
  }

  // Answers whether the store took the value. Fails only when `mapTo` does.
  rt::Task<bool> write(T value) const {
    // Converting before the try lets a throwing mapTo, or a missing conversion, fail the task
    // instead of answering false. The coroutine uses members of this entry, so the entry must live
    // until the task ends; PreferencesNotifier::update() holds a shared pointer for that.
    const P stored = toStored(value);
    loggy().debug(QStringLiteral("updating preference [%1](%2) to [%3]")
                      .arg(key_, preferenceTypeName<T>(), preferenceValueText(stored)));
    try {
      // This check comes after the conversion, so mapTo also receives values the validator is
      // about to reject and must cope with them.
      if (options_.validator && !options_.validator(value)) {
        loggy().warning(QStringLiteral("invalid value [%1] for preference [%2](%3)")
                            .arg(preferenceValueText(value), key_, preferenceTypeName<T>()));
        co_return false;
      }
      co_return detail::storeAs<P>(*store_, key_, stored);
    } catch (...) {
      const QString error = rt::describeError(std::current_exception());
      loggy().warning(QStringLiteral("error updating preference[%1]: %2").arg(key_, error), error);
      co_return false;
    }
  }

 private:
  T fetch() const {
    const QVariant stored = store_->get(key_);
    // An absent key is the normal state before the first write, so it gives the default without a
    // warning.
    if (!stored.isValid()) return default_;
    if (options_.mapFrom) return options_.mapFrom(detail::storedAs<P>(stored));
    if constexpr (std::is_same_v<T, P>) {
      return detail::storedAs<T>(stored);
    } else {
      throw rt::Error(QStringLiteral("no conversion from the stored form"));
    }
  }

  P toStored(const T& value) const {
    if (options_.mapTo) return options_.mapTo(value);
    if constexpr (std::is_convertible_v<T, P>) {
      return static_cast<P>(value);
    } else {
      throw rt::Error(QStringLiteral("no conversion to the stored form"));
    }
  }

  std::shared_ptr<SharedPreferences> store_;
  QString key_;
  T default_;
  Options options_;
};

}  // namespace proxy_core
