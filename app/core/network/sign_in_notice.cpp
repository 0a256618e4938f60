/*
 * Passes notices to the view's sink, or holds the latest one in process-wide state until setSink
 * supplies a sink.
 */
#include "app/core/network/sign_in_notice.h"

#include <utility>

namespace app::sign_in_notice {

namespace {
Sink g_sink;
std::optional<QString> g_pending;
bool g_toldNotSaved = false;
}  // namespace

void tell(const QString& text) {
  if (g_sink) {
    g_sink(text);
    return;
  }
  g_pending = text;
}

void tellNotSavedOnce() {
  if (g_toldNotSaved) return;
  g_toldNotSaved = true;
  tell(QString::fromUtf8(kNotSaved));
}

void setSink(Sink sink) {
  g_sink = std::move(sink);
  if (!g_sink || !g_pending) return;
  const QString text = g_pending.value();
  // Cleared before the call, so a sink that calls back in finds nothing pending and the text is
  // not shown twice.
  g_pending.reset();
  g_sink(text);
}

std::optional<QString> pending() { return g_pending; }

void resetForTesting() {
  g_pending.reset();
  g_toldNotSaved = false;
}

}  // namespace app::sign_in_notice
