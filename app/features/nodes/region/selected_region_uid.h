#pragma once

#include <QString>
#include <optional>

#include "runtime/provider/provider.h"

namespace app {

// The region uid chosen in this process; none until someone chooses.
class SelectedRegionUid : public rt::Notifier<std::optional<QString>> {
 public:
  std::optional<QString> build() override { return std::nullopt; }
  void set(std::optional<QString> uid) { setState(std::move(uid)); }
};

inline const rt::NotifierProvider<SelectedRegionUid> selectedRegionUidProvider("selectedRegionUidProvider");

}  // namespace app
