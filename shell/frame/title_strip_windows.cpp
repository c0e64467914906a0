#include <windows.h>

#include <QGuiApplication>

#include "shell/frame/title_strip.h"

namespace numsieve::shell {

// The move by the caption that Windows offers every window: the mouse is
// let go of, and the system command "move" with the caption hit code
// (SC_MOVE | HTCAPTION, 0xF012) moves the window until the button is
// released. Only on Qt's windows platform (the tests run offscreen).
bool start_platform_move(QWidget* top) {
  if (QGuiApplication::platformName() != QLatin1String("windows")) return false;
  const auto hwnd = reinterpret_cast<HWND>(top->winId());
  if (!hwnd) return false;
  ::ReleaseCapture();
  ::SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0);
  return true;
}

}  // namespace numsieve::shell
