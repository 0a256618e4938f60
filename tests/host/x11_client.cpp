/*
 * Talks to an X server as a plain client, so that a test can find another process's window, ask it
 * to close, read its state and pose as the system tray. The methods share the one connection the
 * constructor opens, and a caller has to see that it opened before using them. Without KR_HAVE_X11
 * the same methods are stubs that find nothing.
 */
#include "x11_client.h"

#ifdef KR_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }
// Windows come and go while we look; Xlib's default handler would end the
// test process on the first BadWindow.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

X11Client::X11Client(const QString& display) {
  // Xlib keeps one error handler for the whole process, so this holds for other connections too
  // and stays after the object is gone.
  XSetErrorHandler(&ignoreErrors);
  display_ = XOpenDisplay(display.toLocal8Bit().constData());
}

X11Client::~X11Client() {
  if (display_) XCloseDisplay(dpy(display_));
}

bool X11Client::isMapped(std::uint64_t window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(dpy(display_), static_cast<Window>(window), &attributes)) return false;
  // IsViewable means that the window and all its ancestors are mapped. A window that has gone
  // makes the query above fail and counts as not mapped.
  return attributes.map_state == IsViewable;
}

// Searches only the direct children of the root, where top-level windows stay when no window
// manager puts them into frames. The first mapped match wins, and 0 means none yet, so callers
// poll.
std::uint64_t X11Client::mappedWindowOfProcess(qint64 pid) {
  Display* d = dpy(display_);
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
  std::uint64_t found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
      // Xlib returns 32-bit property data as an array of long, eight bytes each on 64-bit Linux,
      // hence the read through unsigned long.
      const unsigned long windowPid = items == 1 && format == 32 ? *reinterpret_cast<unsigned long*>(data) : 0;
      XFree(data);
      if (static_cast<qint64>(windowPid) == pid && isMapped(children[i])) found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

// Sends the message a window manager sends for its close button. It is a request the application
// may answer by hiding or not at all, whereas destroying the window from here would bypass its
// close handling.
void X11Client::requestClose(std::uint64_t window) {
  Display* d = dpy(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(window);
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, static_cast<Window>(window), False, NoEventMask, &event);
  // XSendEvent only queues the event and no reply is awaited, so without the flush it could stay
  // in the client's buffer.
  XFlush(d);
}

bool X11Client::hasWmState(std::uint64_t window, const char* state) {
  Display* d = dpy(display_);
  const Atom wanted = XInternAtom(d, state, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  // The length 1024 counts 32-bit units, so up to 1024 atoms are read. A window without the
  // property gives no match, the same answer as a state that is not set.
  if (XGetWindowProperty(d, static_cast<Window>(window), XInternAtom(d, "_NET_WM_STATE", False), 0, 1024, False,
                         XA_ATOM, &type, &format, &items, &after, &data) == Success &&
      data) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < items && format == 32; ++i) found = found || atoms[i] == wanted;
    XFree(data);
  }
  return found;
}

bool X11Client::claimSystemTray() {
  Display* d = dpy(display_);
  const Window root = DefaultRootWindow(d);
  // The window is never mapped; it only has to exist to own the selection. The server drops it
  // when the connection closes, so the tray lasts as long as this object.
  trayOwner_ = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
  XSetSelectionOwner(d, selection, trayOwner_, CurrentTime);
  // Setting the owner reports no result, so asking for it back is the only way to learn whether
  // the claim took effect.
  if (XGetSelectionOwner(d, selection) != trayOwner_) return false;
  // Tells clients that started earlier that a tray manager is there.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = root;
  event.xclient.message_type = XInternAtom(d, "MANAGER", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = static_cast<long>(selection);
  event.xclient.data.l[2] = static_cast<long>(trayOwner_);
  XSendEvent(d, root, False, StructureNotifyMask, &event);
  XFlush(d);
  return true;
}

QString X11Client::title(std::uint64_t window) {
  Display* d = dpy(display_);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  QString text;
  if (XGetWindowProperty(d, static_cast<Window>(window), XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &items, &after, &data) == Success &&
      data) {
    // UTF-8 text comes in 8-bit units, so items is the length in bytes.
    text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(items));
    XFree(data);
  }
  return text;
}

#else

// These keep callers building without X11. Each query gives its empty answer: false, 0 or an empty
// title.
X11Client::X11Client(const QString&) {}
bool X11Client::hasWmState(std::uint64_t, const char*) { return false; }
bool X11Client::claimSystemTray() { return false; }
QString X11Client::title(std::uint64_t) { return {}; }
X11Client::~X11Client() = default;
bool X11Client::isMapped(std::uint64_t) { return false; }
std::uint64_t X11Client::mappedWindowOfProcess(qint64) { return 0; }
void X11Client::requestClose(std::uint64_t) {}

#endif
