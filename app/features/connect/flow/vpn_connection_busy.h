#pragma once

#include "runtime/provider/provider.h"

namespace app {

// True while a connect flow or a stop of the connect flow runs; the home
// page disables its controls meanwhile.
class VpnConnectionBusy : public rt::Notifier<bool> {
 public:
  bool build() override { return false; }
  void set(bool busy) { setState(busy); }
};

inline const rt::NotifierProvider<VpnConnectionBusy> vpnConnectionBusyProvider("vpnConnectionBusyProvider");

}  // namespace app
