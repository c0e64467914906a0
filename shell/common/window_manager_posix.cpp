#include "shell/common/window_manager.h"

// X11: a window manager says it runs through _NET_SUPPORTING_WM_CHECK.

#include <QGuiApplication>

// Xlib after Qt: its macros (None, Bool, ...) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace numsieve::shell {
namespace {

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The window _NET_SUPPORTING_WM_CHECK of `w` names, or 0.
::Window check_window(Display* d, ::Window w, Atom check) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window found = 0;
  if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && items == 1 && data)
    found = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return found;
}

// An EWMH window manager runs: the root names a window that names itself
// (a stale name of a window manager gone is no answer).
bool x11_window_manager() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  // The window named may be gone: its error is an answer, not the end of
  // the program (Xlib's own handler exits).
  XSync(d, False);
  auto* previous = XSetErrorHandler(ignore_x_error);
  bool running = false;
  if (const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True); check != 0) {
    const ::Window child = check_window(d, DefaultRootWindow(d), check);
    running = child != 0 && check_window(d, child, check) == child;
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  XCloseDisplay(d);
  return running;
}

}  // namespace

bool system_decorates_windows() {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) return x11_window_manager();
  return false;
}

}  // namespace numsieve::shell
