#include <QWindow>

#include "shell/frame/title_strip.h"

namespace numsieve::shell {

// A window manager on X11, the compositor on Wayland.
bool start_platform_move(QWidget* top) {
  QWindow* handle = top->windowHandle();
  return handle && handle->startSystemMove();
}

}  // namespace numsieve::shell
