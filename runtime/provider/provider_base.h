#pragma once

#include <any>
#include <memory>

namespace rt {

class ElementBase;
class ProviderContainer;

enum class Lifetime { KeepAlive, AutoDispose };

// A provider is a declaration; its state lives in a container's element.
// Providers are compared by address, so declare each one once.
class ProviderBase {
 public:
  ProviderBase(const char* name, Lifetime lifetime) : name_(name), lifetime_(lifetime) {}
  virtual ~ProviderBase() = default;
  ProviderBase(const ProviderBase&) = delete;
  ProviderBase& operator=(const ProviderBase&) = delete;

  const char* name() const { return name_; }
  bool isAutoDispose() const { return lifetime_ == Lifetime::AutoDispose; }

  // `replacement` is the builder of an override, or null.
  virtual std::unique_ptr<ElementBase> createElement(ProviderContainer& container,
                                                     const std::any* replacement) const = 0;

 private:
  const char* name_;
  Lifetime lifetime_;
};

// Replaces a provider's builder in one container (tests, environments).
struct Override {
  const ProviderBase* provider;
  std::any builder;
};

}  // namespace rt
