#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "proxy_core/core/preferences/preference_provider_name.h"
#include "proxy_core/core/preferences/preferences_entry.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "runtime/provider/provider.h"

namespace proxy_core {

// One persisted setting as state: first the stored value, afterwards only
// what update() got the store to accept.
template <class T, class P = T>
class PreferencesNotifier : public rt::Notifier<T> {
 public:
  using Entry = PreferencesEntry<T, P>;
  using Options = PreferencesEntryOptions<T, P>;
  using Provider = rt::NotifierProvider<PreferencesNotifier>;

  PreferencesNotifier(QString key, std::function<T()> makeDefault, Options options)
      : key_(std::move(key)), makeDefault_(std::move(makeDefault)), options_(std::move(options)) {}

  // A kept-alive provider for `key`. The store must already be open (the
  // start-ups await sharedPreferencesProvider first).
  static Provider create(const QString& key, T defaultValue, Options options = {}) {
    return createWithDefault(
        key, [defaultValue] { return defaultValue; }, std::move(options));
  }
  // Same, with a default computed when the holder is built (defaults that
  // come from settings kept outside the code).
  static Provider createWithDefault(const QString& key, std::function<T()> makeDefault, Options options = {}) {
    return Provider(internProviderName(key), rt::Lifetime::KeepAlive, [key, makeDefault, options] {
      return std::make_shared<PreferencesNotifier>(key, makeDefault, options);
    });
  }

  T build() override {
    if (!entry_) {
      auto store = this->ref().read(sharedPreferencesProvider).requireValue();
      entry_ = std::make_shared<Entry>(std::move(store), key_, makeDefault_(), options_);
    }
    return entry_->read();
  }

  // Writes through the entry; the state follows only when the store took it.
  rt::Task<void> update(T value) {
    auto self = this->template self<PreferencesNotifier>();
    auto entry = entry_;
    if (!entry) throw rt::Error(QStringLiteral("preference [%1] used before it was built").arg(key_));
    const bool stored = co_await entry->write(value);
    if (stored && self->mounted()) self->setState(std::move(value));
  }

  const Entry& entry() const { return *entry_; }

 private:
  QString key_;
  std::function<T()> makeDefault_;
  Options options_;
  std::shared_ptr<Entry> entry_;
};

}  // namespace proxy_core
