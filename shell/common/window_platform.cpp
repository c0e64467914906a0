#include "shell/common/window_platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace numsieve::shell {

bool on_wayland() {
  // "wayland", or a variant of the plugin such as "wayland-egl".
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool centre_on_screen(QWidget& w) {
  // A Wayland client has no say in where its window goes: a position asked
  // for is kept by Qt as if it were taken, though the compositor never sees
  // it. Asking for none keeps what the window reports true.
  if (on_wayland()) return false;
  const QScreen* s = w.screen();
  if (!s) return false;
  const QRect g = s->geometry();
  w.move(g.x() + (g.width() - w.width()) / 2, g.y() + (g.height() - w.height()) / 2);
  return true;
}

}  // namespace numsieve::shell
