/*
 * Holds one optional channel; adChannel returns a reference to it, so a later set shows through.
 */
#include "app/core/device/ad_channel.h"

namespace app {

namespace {
std::optional<QString> g_adChannel;
}

const std::optional<QString>& adChannel() { return g_adChannel; }

void setAdChannel(QString channel) { g_adChannel = std::move(channel); }

}  // namespace app
