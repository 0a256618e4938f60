#pragma once

#include <QString>
#include <optional>
#include <type_traits>
#include <variant>

#include "runtime/closed_union.h"

#include "proxy_core/singbox/model/hash_combine.h"
#include "runtime/error_text.h"

namespace proxy_core {

// The error is kept as its text: failures are compared and printed, never
// rethrown as what they wrapped.
struct ProxyUnexpectedFailure {
  std::optional<QString> error;
  std::optional<QString> stackTrace;
  bool operator==(const ProxyUnexpectedFailure&) const = default;
};

struct ServiceNotRunning {
  bool operator==(const ServiceNotRunning&) const = default;
};

// Why the outbound groups or a delay test are not available.
class ProxyFailure : public rt::ClosedUnion<ProxyUnexpectedFailure, ServiceNotRunning> {
 public:
  using ClosedUnion::ClosedUnion;
  static ProxyFailure unexpected(std::optional<QString> error, std::optional<QString> stackTrace = std::nullopt) {
    return ProxyUnexpectedFailure{std::move(error), std::move(stackTrace)};
  }

  QString toString() const;
  bool operator==(const ProxyFailure&) const = default;
};

// Carries a failure through code that throws (a state's error, a background
// task); its text is the failure's text form.
class ProxyFailureError : public rt::Error {
 public:
  explicit ProxyFailureError(ProxyFailure f) : rt::Error(f.toString()), failure_(std::move(f)) {}
  const ProxyFailure& failure() const { return failure_; }

 private:
  ProxyFailure failure_;
};

}  // namespace proxy_core

template <>
struct std::hash<proxy_core::ProxyFailure> {
  std::size_t operator()(const proxy_core::ProxyFailure& f) const noexcept {
    proxy_core::HashCombine h;
    h.add(f.value().index());
    if (const auto* u = f.as<proxy_core::ProxyUnexpectedFailure>()) h.add(u->error).add(u->stackTrace);
    return h.value();
  }
};
