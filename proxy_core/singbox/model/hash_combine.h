/*
 * Chained add calls mix one field hash after another into seed_, so the order of the calls
 * matters. Overloads of hashOf unwrap optionals and vectors.
 */
#pragma once

#include <QHashFunctions>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace proxy_core {

// Folds the hashes of a record's fields into one.
class HashCombine {
 public:
  template <class T>
  HashCombine& add(const T& v) {
    mix(hashOf(v));
    return *this;
  }
  std::size_t value() const { return seed_; }

 private:
  template <class T>
  static std::size_t hashOf(const T& v) {
    if constexpr (std::is_same_v<T, QString>) {
      return qHash(v);
    } else if constexpr (std::is_enum_v<T>) {
      return std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(v));
    } else {
      return std::hash<T>{}(v);
    }
  }
  template <class T>
  static std::size_t hashOf(const std::optional<T>& v) {
    // The 1 sets an absent value apart from a present one whose hash is 0.
    return v ? hashOf(*v) + 1 : 0;
  }
  template <class T>
  static std::size_t hashOf(const std::vector<T>& v) {
    HashCombine h;
    for (const auto& e : v) h.add(e);
    return h.value();
  }
  // The constant lets a zero hash count too: on a fresh 64-bit seed it gives 0x9e3779b97f4a7c15.
  void mix(std::size_t h) { seed_ ^= h + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2); }
  std::size_t seed_ = 0;
};

}  // namespace proxy_core
