/*
 * Models the engine state as a variant with one small struct for each state, so an alert and
 * message can exist only while stopped. Values come from the named factories or from the two
 * parsers, and readers test with is or fetch with get. The order of the variant's alternatives
 * matters: the first is the default state, and the position goes into the hash.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "proxy_core/singbox/model/hash_combine.h"
#include "proxy_core/singbox/model/singbox_alert.h"

namespace proxy_core {

// The engine's state as its status messages report it.
class SingboxStatus {
 public:
  struct Stopped {
    // Unset when no reason was given or its name was not recognised.
    std::optional<SingboxAlert> alert;
    std::optional<QString> message;
    bool operator==(const Stopped&) const = default;
  };
  // The states without fields still need operator==, because comparing variants requires it of
  // each alternative.
  struct Starting {
    bool operator==(const Starting&) const = default;
  };
  struct Started {
    bool operator==(const Started&) const = default;
  };
  struct Stopping {
    bool operator==(const Stopping&) const = default;
  };
  using Value = std::variant<Stopped, Starting, Started, Stopping>;

  SingboxStatus() = default;  // stopped, without alert or message
  SingboxStatus(Value value) : value_(std::move(value)) {}

  static SingboxStatus stopped(std::optional<SingboxAlert> alert = std::nullopt,
                               std::optional<QString> message = std::nullopt) {
    return SingboxStatus(Value(Stopped{alert, std::move(message)}));
  }
  static SingboxStatus starting() { return SingboxStatus(Value(Starting{})); }
  static SingboxStatus started() { return SingboxStatus(Value(Started{})); }
  static SingboxStatus stopping() { return SingboxStatus(Value(Stopping{})); }

  // One decoded status message; throws rt::Error "unexpected status [...]"
  // for anything that is not one.
  static SingboxStatus fromEvent(const nlohmann::json& event);
  // One status message as the engine posts it: its JSON text.
  static SingboxStatus fromMessage(const QByteArray& message);

  const Value& value() const { return value_; }
  template <class Case>
  bool is() const {
    return std::holds_alternative<Case>(value_);
  }
  // Gives null when another state is held, so test the result before use. The pointer refers into
  // this object and must not outlive it or a change of its state.
  template <class Case>
  const Case* get() const {
    return std::get_if<Case>(&value_);
  }

  QString toString() const;
  bool operator==(const SingboxStatus&) const = default;

 private:
  Value value_;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::SingboxStatus> {
  std::size_t operator()(const proxy_core::SingboxStatus& s) const noexcept {
    proxy_core::HashCombine h;
    // The index tells the states without fields apart: Starting is 1, Started 2, Stopping 3. Only
    // Stopped, at 0, has more to add.
    h.add(s.value().index());
    if (const auto* st = s.get<proxy_core::SingboxStatus::Stopped>()) h.add(st->alert).add(st->message);
    return h.value();
  }
};
