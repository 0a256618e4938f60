/*
 * Sets or clears one window-manager state on a widget's X11 window. A visible window sends the
 * request to the root window, where the window manager picks it up; in both cases the window's own
 * state property is rewritten too. Without X11 support, or under another platform plugin, the call
 * changes nothing.
 */
#include "app/core/window/task_switcher.h"

#include <QGuiApplication>
#include <QWidget>
#include <vector>

#ifdef KR_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace app {

#ifdef KR_HAVE_X11
namespace {

// Edits the state list the window carries; Qt merges it when it maps the
// window, and a window manager reads it from there.
void editStateProperty(Display* d, Window w, Atom state, Atom skip, bool on) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> atoms;
  if (XGetWindowProperty(d, w, state, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data) {
    // Xlib hands format-32 items over as C longs, the width of Atom, so the cast reads one atom
    // per item even where a long has 64 bits.
    if (type == XA_ATOM && format == 32) {
      const auto* values = reinterpret_cast<const Atom*>(data);
      // Dropping `skip` here and appending it below keeps it single however often it is set: [A,
      // skip] becomes [A, skip] when on and [A] when off.
      for (unsigned long i = 0; i < count; ++i)
        if (values[i] != skip) atoms.push_back(values[i]);
    }
    XFree(data);
  }
  if (on) atoms.push_back(skip);
  XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

}  // namespace
#endif

void setSkipTaskbarState(QWidget* window, bool skip) {
#ifdef KR_HAVE_X11
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!window || !x11 || !x11->display()) return;
  Display* d = x11->display();
  // winId() creates the native window if there is none yet, so the property can be set before the
  // first show.
  const auto w = static_cast<Window>(window->winId());
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom skipAtom = XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False);
  if (window->isVisible()) {
    // A mapped window asks the window manager (EWMH client message).
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    // 1 adds the state and 0 removes it; the 1 in l[3] marks the request as coming from an
    // ordinary application.
    e.xclient.data.l[0] = skip ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(skipAtom);
    e.xclient.data.l[3] = 1;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }
  editStateProperty(d, w, state, skipAtom, skip);
  XFlush(d);
#else
  Q_UNUSED(window);
  Q_UNUSED(skip);
#endif
}

}  // namespace app
